/*
 * Builds a battle by running the real program headless, waiting out the intro, clicking it away
 * and taking the battle form, with the clock at that click kept as the start every later wait, key
 * and program-thread call is measured from.
 */
#include "tests/support/battle_fixture.h"

#include <stdexcept>

#include "battle/program.h"

namespace battletest {
namespace {

// Runs inside the constructor's initializer list, so it relies on s being declared, and so built,
// before b; a missing battle form throws instead of binding a null reference.
FrmBattle& closeIntro(testsupport::HeadlessSession& s, std::int64_t introMs) {
  s.wait(introMs);
  s.click("frmIntro");
  auto* battle = static_cast<FrmBattle*>(s.app().findForm("frmBattle"));
  if (battle == nullptr) throw std::logic_error("no battle form");
  return *battle;
}

}  // namespace

Battle::Battle(int widthPixels, int heightPixels, std::int64_t introMs)
    : s(widthPixels, heightPixels, korvanth::runGame), b(closeIntro(s, introMs)), start(s.app().now()) {}

void Battle::waitUntil(std::int64_t msAfterStart) {
  const std::int64_t target = start + msAfterStart;
  if (target < now()) throw std::logic_error("waitUntil: that time has passed");
  s.wait(target - now());
}

void Battle::key(Integer keyCode, int times) {
  for (int i = 0; i < times; ++i) s.key(keyCode);
}

void Battle::holdFormations() {
  run([this] {
    b.tmrEnemy.setInterval(0);
    b.tmrAlly.setInterval(0);
    for (int k = 0; k < korvanth::kEnemies; ++k) {
      b.tmrFoeShot[k].setInterval(0);
      b.shpFoeShot[k].Visible = false;
      b.FoeShotState[k] = 0;
    }
  });
}

const std::vector<std::int64_t>& Battle::watch(rt::Timer& timer) {
  // logs_ is a deque, so references returned by earlier watch calls stay valid as more logs are
  // added.
  std::vector<std::int64_t>& log = logs_.emplace_back();
  run([this, &timer, &log] {
    // The old handler is copied into the new one before onTimer is replaced, so each tick logs the
    // clock first and then runs the original tick.
    timer.onTimer = [this, &log, tick = timer.onTimer] {
      log.push_back(s.app().now());
      if (tick) tick();
    };
  });
  return log;
}

}  // namespace battletest
