#pragma once
// Text from outside the program as its messages show it: what a user typed or
// a file held is echoed on stderr, which must never get raw control bytes.
#include <cstddef>
#include <string>
#include <string_view>

namespace rt {

// A token as messages show it: in single quotes, its first `shownBytes`
// bytes (then "..."), every byte that is not printable ASCII, and the quote
// and the backslash, written as \xHH.
std::string quoted(std::string_view token, std::size_t shownBytes = 32);

// A file name as messages show it: as it is when it is plain printable
// text, else quoted in full.
std::string shownName(std::string_view name);

}  // namespace rt
