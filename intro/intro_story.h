#pragma once
// The story that scrolls up the intro screen.
#include <string>

namespace korvanth {

// Nine paragraphs, an empty line (CR LF CR LF) between two of them, no line
// break before the first or after the last.
const std::string& introStory();

}  // namespace korvanth
