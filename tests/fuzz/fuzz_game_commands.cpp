// The real game on the headless backend, driven by whatever a player could
// do: the input is read as two-byte commands (waits of 0 to 300 ms, the
// pilot's keys or any key code, clicks on the four targets, state dumps),
// and after every command the battle's invariants (the soak test's) and the
// intro's are checked on the program's thread, and the clock against the
// waits, and the timer queue against the running timers (one entry each,
// however often a held key re-armed them). A broken one aborts with the
// rule and the command.
//
// Input: byte 0 picks the display, then pairs (operation, argument):
//   operation % 8: 0-2 wait argument * 300 / 255 ms, 3-4 key, 5 click,
//   6 dump, 7 a key held down (argument / 16 + 1 presses, 30 ms apart).
// Keys: argument % 8 picks Enter, Escape, Space, Left, Up, Right, Down, or
// for 7 the argument itself as the key code.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <iterator>
#include <string>

#include "battle/frm_battle.h"
#include "battle/program.h"
#include "intro/frm_intro.h"
#include "tests/support/invariants.h"
#include "tests/support/json_reader.h"
#include "recording/state_line.h"
#include "runtime/headless/headless.h"
#include "tests/support/game_names.h"

namespace {

// Each input runs at most this much game time and this many commands, so
// that an execution stays short.
constexpr std::int64_t kMaxGameMs = 20'000;
constexpr std::size_t kMaxCommands = 128;

struct Display {
  int width, height;
};
// The usual screens and the edges the display caps allow.
constexpr Display kDisplays[] = {{800, 600}, {960, 540},  {1366, 768}, {2184, 2176},
                                 {8, 8},     {2184, 8},   {8, 2176},   {40, 30}};

constexpr rt::Integer kKeys[] = {13, 27, 32, 37, 38, 39, 40};

rt::Integer keyFor(std::uint8_t argument) {
  const unsigned pick = argument % 8u;
  return pick < 7 ? kKeys[pick] : static_cast<rt::Integer>(argument);
}

// The intro's stars, as the battle's: inside the screen, at most one fall
// below its bottom edge.
std::string introInvariantViolation(const korvanth::FrmIntro& intro, const rt::App& app) {
  const auto maxX = static_cast<long>(app.ScreenWidth()) + 1, maxY = static_cast<long>(app.ScreenHeight()) + 121;
  for (int i = 0; i < korvanth::kStarCount; ++i) {
    if (intro.StarX[i] < 0 || intro.StarX[i] > maxX || intro.StarY[i] < 0 || intro.StarY[i] > maxY)
      return "intro star " + std::to_string(i + 1) + " at " + std::to_string(intro.StarX[i]) + "," +
             std::to_string(intro.StarY[i]) + ", outside 0.." + std::to_string(maxX) + " x 0.." +
             std::to_string(maxY);
  }
  return "";
}

std::string invariantViolation(rt::App& app) {
  if (std::string broken = korvanth::schedulerInvariantViolation(app); !broken.empty()) return broken;
  if (const auto* battle = static_cast<const korvanth::FrmBattle*>(app.findForm("frmBattle"))) {
    std::string broken = korvanth::battleInvariantViolation(*battle);
    if (!broken.empty()) return broken;
  }
  if (const auto* intro = static_cast<const korvanth::FrmIntro*>(app.findForm("frmIntro")))
    return introInvariantViolation(*intro, app);
  return "";
}

[[noreturn]] void broken(const std::string& what, std::size_t command, std::int64_t now) {
  std::fprintf(stderr, "invariant broken after command %zu at t=%lld ms: %s\n", command,
               static_cast<long long>(now), what.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const Display display = kDisplays[data[0] % std::size(kDisplays)];

  // The commands become the headless loop's inputs, a command at a time,
  // each followed by a look at the invariants and the clock.
  rt::App* app = nullptr;
  std::int64_t t = 0;  // the time the waits so far reach
  std::size_t command = 0, next = 1;
  bool started = false;
  auto check = [&app](std::size_t n, std::int64_t expectedMs) {
    return rt::TimedInput::callAt(expectedMs, [&app, n, expectedMs] {
      std::string what = invariantViolation(*app);
      if (what.empty() && app->now() != expectedMs)
        what = "the clock reads " + std::to_string(app->now()) + " ms after waits of " + std::to_string(expectedMs) +
               " ms";
      if (!what.empty()) broken(what, n, app->now());
    });
  };
  auto refill = [&](std::deque<rt::TimedInput>& queue) {
    if (!started) {
      started = true;
      queue.push_back(check(0, 0));
      return true;
    }
    if (next >= size || command >= kMaxCommands || t >= kMaxGameMs) return false;
    const std::uint8_t operation = data[next];
    const std::uint8_t argument = next + 1 < size ? data[next + 1] : 0;
    next += 2;
    ++command;
    switch (operation % 8u) {
      case 0:
      case 1:
      case 2:
        t += argument * 300 / 255;
        queue.push_back(rt::TimedInput::wait(t));
        break;
      case 3:
      case 4:
        queue.push_back(rt::TimedInput::key(t, keyFor(argument)));
        break;
      case 5: {
        const std::string_view target = korvanth::kClickTargets[argument % std::size(korvanth::kClickTargets)];
        queue.push_back(rt::TimedInput::click(t, std::string(target)));
        break;
      }
      case 6:
        queue.push_back(rt::TimedInput::callAt(t, [&app, n = command] {
          std::string error;
          const std::string line = recording::stateLine(*app, testsupport::kGameNames);
          if (!replaytest::parseJson(line, error))
            broken("the dump line is not JSON (" + error + "): " + line.substr(0, 200), n, app->now());
        }));
        break;
      case 7: {
        const rt::Integer key = keyFor(argument);
        for (int n = 0; n <= argument / 16; ++n) {
          if (n > 0) t += 30;
          queue.push_back(rt::TimedInput::key(t, key));
        }
        break;
      }
    }
    queue.push_back(check(command, t));
    return true;
  };
  rt::runHeadless(
      display.width, display.height,
      [&](rt::App& a) {
        app = &a;
        korvanth::runGame(a);
      },
      refill);
  return 0;
}
