#pragma once
// A replay script: the display size and the commands that drive the game on
// the virtual clock. Parsing is total: any bytes give either a script or one
// error naming the first bad line, never a crash or a hang. It reads a line
// at a time, so what it holds is the commands kept, whatever the size of
// the text around them; a file is read as a stream (parseScriptFile).
//
//   display W H      logical display, before any other command (default 800 x 600)
//   calm             the game shown calm (no part of the screen flashing more than
//                    three times a second), before any command but display
//   wait MS          advance the clock
//   key VK           one KeyDown
//   repeat VK N MS   N KeyDowns, with `wait MS` between them (none after the last)
//   click NAME       one of the controls the game names (game_names.h)
//   dump             print the state as one JSON line
//   # ...            a comment, to the end of the line
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "recording/game_names.h"
#include "runtime/forms/display.h"

namespace recording {

// Bounds of the arguments. A display lies between the run time's floor and
// caps (rt::kMinLogicalWidth ... rt::kMaxLogicalHeight), as in a window. The
// time caps keep the 64-bit clock, and the arithmetic the run time does on
// it, far from overflow.
inline constexpr int kDefaultDisplayWidth = 800, kDefaultDisplayHeight = 600;
inline constexpr std::int64_t kMaxWaitMs = 1'000'000'000;             // per wait, ~11.6 days
inline constexpr std::int64_t kMaxRepeatCount = 1'000'000;            // keys per repeat
inline constexpr int kMaxKeyCode = 255;                               // virtual key codes 0 to 255

// Caps that keep a hostile script from costing more than minutes of CPU
// and a bounded memory, each far above anything a game records: what a few
// bytes can ask for (the waits, a repeat's keys, a dump's output) and what
// happens at one instant. A script's length is not capped: the text is
// read as a stream, and a key or a click on a line of its own costs what
// reading its line does. The costs of a second of play, a key and a dump
// that fix them are measured in the tool's README; the recorder stops a
// recording before it would pass one (script_writer.h).
inline constexpr std::int64_t kMaxLineBytes = 4096;                   // a line, before its newline
inline constexpr std::int64_t kMaxScriptMs = 1'000'000'000;           // the waits, ~11.6 days
inline constexpr std::int64_t kMaxRepeatKeys = 10'000'000;            // keys sent by repeats
inline constexpr std::int64_t kMaxInputsAtOnce = 10'000'000;          // keys and clicks with no wait between
inline constexpr std::int64_t kMaxDumps = 100'000;                    // dumps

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
  std::string_view target;  // one of the game's names, a view of what it handed in
};
struct Dump {};

using Command = std::variant<Wait, Key, Repeat, Click, Dump>;

// Commands read as they are needed, in order, each once.
class CommandSource {
 public:
  virtual ~CommandSource() = default;
  // The next command; false at the end, or when reading failed (`error`).
  virtual bool next(Command& out) = 0;
  // Why the commands ended before the script did (the file changed or
  // could not be read again), or empty.
  virtual const std::string& error() const = 0;
};

struct Script {
  GameNames names;  // the game's, as the script was read with them
  int width = kDefaultDisplayWidth;
  int height = kDefaultDisplayHeight;
  bool calm = false;  // the game is shown calm; what it does is the same
  std::vector<Command> commands;
  // When set, the commands come from here, once, in place of `commands`:
  // a script file read again as it runs, after a first reading checked it.
  std::shared_ptr<CommandSource> source;
  std::int64_t totalMs = 0;  // virtual time the whole script waits
  std::int64_t inputs = 0;   // keys and clicks it sends
  std::int64_t dumps = 0;
};

struct ParseError {
  std::int64_t line = 0;  // 1-based; 0 when the text could not be read
  std::string message;    // what is wrong, without the line number
  std::string text() const { return "line " + std::to_string(line) + ": " + message; }
};

// Either the script or the first error; exactly one of the two is set.
struct ParseResult {
  Script script;
  bool ok = true;
  ParseError error;
  // The error is not in the text: reading it failed (error.message says
  // why, and the tools name the file before it instead of a line).
  bool unreadable = false;
};

ParseResult parseScript(std::string_view text, const GameNames& names);

// The same parser on text read a piece at a time: `read` fills up to `size`
// bytes of `buffer` and returns how many, 0 at the end of the text, or -1
// when reading failed. Reading stops at the first error.
using ReadFunction = std::function<std::ptrdiff_t(char* buffer, std::size_t size)>;
ParseResult parseScript(const ReadFunction& read, const GameNames& names);

// The script in the file at `path`, or on standard input for "-"; when it
// cannot be read, `unreadable` with the system's reason. A file that can be
// read twice (a file, or standard input from one) is checked whole first,
// holding nothing but its totals, and its commands then come from a second
// reading as they are needed (`source`), so that a script of any length
// takes the memory of one piece of it. The second reading must find the
// text the first did, piece by piece before a piece's commands run, and
// nothing after it, and the file's length and time of writing unchanged
// at its end: any change ends the commands with the source's error. A pipe
// is read once, and its commands kept in a few bytes each (less than the
// text), in `source` too.
ParseResult parseScriptFile(const std::string& path, const GameNames& names);

// The name a `click` may target, as a view of the game's own, or an empty
// view when `name` is none of them.
std::string_view clickTarget(std::string_view name, const GameNames& names);

}  // namespace recording
