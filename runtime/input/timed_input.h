#pragma once
// One input on the game's clock, the one form every backend hands inputs
// to the program in: due at `at`, it is handed over after every tick due by
// then has run. The headless loop takes them from its queue, the window
// makes them from the platform's events, a replay script's timeline and a
// recording shown again yield them.
#include <cstdint>
#include <functional>
#include <string>

#include "runtime/values/values.h"

namespace rt {

struct TimedInput {
  enum Kind : std::uint8_t {
    Wait,     // nothing to hand over: the clock reaches `at`
    Key,      // one KeyDown of `keyCode`, with `shift`, to the shown form
    Click,    // a click on the control, or the shown form, named `target`
    ClickAt,  // a click at (x, y) twips on the shown form: on whatever lies there
    Call,     // `call` runs, between events (a frame composed, the state printed)
    Dump,     // a script asks for the state here; the program gets nothing
  };
  Kind kind = Wait;
  std::int64_t at = 0;
  Integer keyCode = 0;
  Integer shift = 0;
  std::string target;
  Single x = 0, y = 0;
  std::function<void()> call;

  static TimedInput wait(std::int64_t at) { return of(Wait, at); }
  static TimedInput key(std::int64_t at, Integer keyCode, Integer shift = 0) {
    TimedInput in = of(Key, at);
    in.keyCode = keyCode;
    in.shift = shift;
    return in;
  }
  static TimedInput click(std::int64_t at, std::string target) {
    TimedInput in = of(Click, at);
    in.target = std::move(target);
    return in;
  }
  static TimedInput clickAt(std::int64_t at, Single x, Single y) {
    TimedInput in = of(ClickAt, at);
    in.x = x;
    in.y = y;
    return in;
  }
  static TimedInput callAt(std::int64_t at, std::function<void()> call) {
    TimedInput in = of(Call, at);
    in.call = std::move(call);
    return in;
  }
  static TimedInput dump(std::int64_t at) { return of(Dump, at); }

 private:
  static TimedInput of(Kind kind, std::int64_t at) {
    TimedInput in;
    in.kind = kind;
    in.at = at;
    return in;
  }
};

class App;

// Hands a key or a click to the shown form (the clock is already at its
// time); other kinds are the driver's and nothing here.
void handToProgram(App& app, const TimedInput& input);

}  // namespace rt
