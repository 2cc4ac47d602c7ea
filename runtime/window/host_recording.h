#pragma once
// A host that keeps a recording of every game its window shows: a web page
// does, in memory, so that its player can save the game or share it as a
// link when it ends; a desktop keeps none (a recording there is a file the
// player asks for). The program writes the recording; the window only hands
// its lines over as they come.
#include <string>

namespace rt {

// Whether the host takes the recording of every game.
bool hostKeepsRecordings();
// One line of the recording, newline included.
void hostRecordingLine(const std::string& text);
// The recording is whole: `finalLine` (newline included) is the state its
// replay ends on.
void hostRecordingFinished(const std::string& finalLine);
// The recording stops here, incomplete, for the reason given.
void hostRecordingStopped(const std::string& why);

}  // namespace rt
