#pragma once
// A battle brought up through the real program on the headless backend: the
// intro runs for as long as asked, a click closes it, and the battle form's
// Activate runs at that moment. Between calls the program thread waits, so a
// test reads and writes the battle's state directly, or on the program
// thread through run().
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "battle/frm_battle.h"
#include "runtime/forms/key_codes.h"
#include "tests/support/headless_session.h"

namespace battletest {

using korvanth::FrmBattle;
using rt::Integer;
using rt::Single;

// The pilot's keys, by name.
using namespace rt::keys;

constexpr Single kBarWidth = 2415;  // every status bar's border

class Battle {
 public:
  // A display of widthPixels x heightPixels; the intro is closed after introMs.
  explicit Battle(int widthPixels = 800, int heightPixels = 600, std::int64_t introMs = 0);

  testsupport::HeadlessSession s;
  FrmBattle& b;
  const std::int64_t start;  // the click: the battle's timers count from here

  std::int64_t now() { return s.app().now(); }
  std::int64_t sinceStart() { return now() - start; }
  void wait(std::int64_t ms) { s.wait(ms); }
  // Runs every tick due up to start + ms.
  void waitUntil(std::int64_t msAfterStart);
  void key(Integer keyCode, int times = 1);
  void run(std::function<void()> fn) { s.onProgram(std::move(fn)); }

  // Holds the enemies and the allies still and silent: both formations and
  // every enemy gun stopped, every enemy shot hidden and its gun ready. The
  // regeneration timers and the player's guns run on.
  void holdFormations();

  // The clock at every tick of `timer` from now on; the tick itself still runs.
  const std::vector<std::int64_t>& watch(rt::Timer& timer);

 private:
  std::deque<std::vector<std::int64_t>> logs_;
};

// A test with a fresh battle on an 800 x 600 display, the intro clicked away at once.
class BattleTest : public ::testing::Test {
 protected:
  Battle game;
  FrmBattle& b = game.b;
};

}  // namespace battletest
