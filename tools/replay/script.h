#pragma once
// A replay script: the display size and the commands that drive the game on
// the virtual clock. Parsing is pure and total: any bytes give either a
// script or one error naming the first bad line, never a crash or a hang.
//
//   display W H      logical display, before any other command (default 800 x 600)
//   wait MS          advance the clock
//   key VK           one KeyDown
//   repeat VK N MS   N KeyDowns, with `wait MS` between them (none after the last)
//   click NAME       frmIntro, lblTitle, lblScroll or cmdExit
//   dump             print the state as one JSON line
//   # ...            a comment, to the end of the line
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "runtime/display.h"

namespace replay {

// Bounds of the arguments. A display lies between the run time's floor and
// caps (rt::kMinLogicalWidth ... rt::kMaxLogicalHeight), as in a window. The
// time caps keep the 64-bit clock, and the arithmetic the run time does on
// it, far from overflow.
inline constexpr int kDefaultDisplayWidth = 800, kDefaultDisplayHeight = 600;
inline constexpr std::int64_t kMaxWaitMs = 1'000'000'000;             // per wait, ~11.6 days
inline constexpr std::int64_t kMaxRepeatCount = 1'000'000;            // keys per repeat
inline constexpr std::int64_t kMaxScriptMs = 1'000'000'000'000;       // whole script, ~31.7 years
inline constexpr int kMaxKeyCode = 255;                               // virtual key codes 0 to 255

struct Wait {
  std::int64_t ms;
};
struct Key {
  int keyCode;
};
struct Repeat {
  int keyCode;
  std::int64_t count;
  std::int64_t ms;
};
struct Click {
  std::string_view target;  // one of the four names, in static storage
};
struct Dump {};

using Command = std::variant<Wait, Key, Repeat, Click, Dump>;

struct Script {
  int width = kDefaultDisplayWidth;
  int height = kDefaultDisplayHeight;
  std::vector<Command> commands;
  std::int64_t totalMs = 0;  // virtual time the whole script waits
};

struct ParseError {
  std::int64_t line = 0;  // 1-based
  std::string message;    // what is wrong, without the line number
  std::string text() const { return "line " + std::to_string(line) + ": " + message; }
};

// Either the script or the first error; exactly one of the two is set.
struct ParseResult {
  Script script;
  bool ok = true;
  ParseError error;
};

ParseResult parseScript(std::string_view text);

// The name a `click` may target, as a view of static storage, or an empty
// view when `name` is none of frmIntro, lblTitle, lblScroll, cmdExit.
std::string_view clickTarget(std::string_view name);

}  // namespace replay
