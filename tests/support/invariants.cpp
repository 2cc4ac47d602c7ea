/*
 * Checks a battle form, and separately the app's timer queue, against fixed ranges and returns the
 * first failure as text, or empty text when all hold. Each range check yields a message only when
 * the value is outside it. The collector keeps just the first message, so later checks still run
 * but cannot overwrite it.
 */
#include "tests/support/invariants.h"

#include <cmath>

#include "runtime/forms/app.h"
#include "runtime/forms/form.h"

namespace korvanth {
namespace {

// The range is inclusive, and index -1 omits the subscript, so within("FoeHit", 3, 2, -1, 0) gives
// "FoeHit(3) = 2, outside -1..0".
std::string within(const char* name, int index, int value, int low, int high) {
  if (value >= low && value <= high) return "";
  return std::string(name) + (index >= 0 ? "(" + std::to_string(index) + ")" : "") + " = " + std::to_string(value) +
         ", outside " + std::to_string(low) + ".." + std::to_string(high);
}

}  // namespace

std::string battleInvariantViolation(const FrmBattle& b) {
  std::string e;
  auto check = [&](std::string v) {
    if (e.empty()) e = std::move(v);
  };
  // Until then each of the four counters below is held to exactly 0, since its upper bound falls
  // to 0.
  const bool started = b.MaxEnergy != 0;  // the counters are set once the intro closes
  check(within("Shield", -1, b.Shield, 0, started ? b.MaxShield : 0));
  check(within("Armour", -1, b.Armour, 0, started ? b.MaxArmour : 0));
  check(within("Structure", -1, b.Structure, 0, started ? b.MaxStructure : 0));
  check(within("Energy", -1, b.Energy, 0, started ? b.MaxEnergy : 0));
  // ShotSlot stays within 0 to kShotPairs - 1, the same range the shot-pair loop below walks.
  check(within("ShotSlot", -1, b.ShotSlot, 0, kShotPairs - 1));
  check(within("ShotHeading", -1, b.ShotHeading, 0, 4));
  check(within("HyperOn", -1, b.HyperOn, 0, 1));
  check(within("BlastFrame", -1, b.BlastFrame, 0, kFrames - 1));
  check(within("ExplodeFrame", -1, b.ExplodeFrame, 0, kFrames - 1));
  check(within("ShieldFlash", -1, b.ShieldFlash, 0, 13));
  for (int i = 0; i < kEnemies; ++i) {
    const bool ally = i < kAllies;
    check(within("FoeShield", i, b.FoeShield[i], 0, 3));
    check(within("FoeArmour", i, b.FoeArmour[i], 0, 3));
    check(within("FoeStructure", i, b.FoeStructure[i], 0, 3));
    // Hit flags take only 0 or -1.
    check(within("FoeHit", i, b.FoeHit[i], -1, 0));
    check(within("FoeShotState", i, b.FoeShotState[i], 0, 1));
    check(within("FoeBlastFrame", i, b.FoeBlastFrame[i], 0, kFrames - 1));
    check(within("FoeExplodeFrame", i, b.FoeExplodeFrame[i], 0, kFrames - 1));
    check(within("FoeShieldFlash", i, b.FoeShieldFlash[i], 0, 13));
    // Members 6 to 11 of the ally arrays stay 0 for the whole battle.
    check(within("AllyShield", i, b.AllyShield[i], 0, ally ? 3 : 0));
    check(within("AllyArmour", i, b.AllyArmour[i], 0, ally ? 3 : 0));
    check(within("AllyStructure", i, b.AllyStructure[i], 0, ally ? 3 : 0));
    check(within("AllyHit", i, b.AllyHit[i], -1, 0));
    check(within("AllyShotState", i, b.AllyShotState[i], 0, ally ? 1 : 0));
    check(within("AllyBlastFrame", i, b.AllyBlastFrame[i], 0, ally ? kFrames - 1 : 0));
    check(within("AllyExplodeFrame", i, b.AllyExplodeFrame[i], 0, ally ? kFrames - 1 : 0));
    check(within("AllyShieldFlash", i, b.AllyShieldFlash[i], 0, ally ? 13 : 0));
  }
  for (int n = 0; n < kShotPairs; ++n)
    if (b.shpShot1[n].Visible != b.shpShot2[n].Visible)
      check("shot pair " + std::to_string(n) + " shown by halves");
  // Stars: a column on the screen, a row at most one fall past the bottom.
  const auto maxY = static_cast<int>(b.app().ScreenHeight()) + 121;
  const auto maxX = static_cast<int>(b.ScaleWidth()) + 1;
  for (int i = 0; i < kStarCount; ++i) {
    // Star indices are reported from 1, so StarX(1) is element 0.
    check(within("StarX", i + 1, b.StarX[i], 0, maxX));
    check(within("StarY", i + 1, b.StarY[i], 0, maxY));
  }
  // Control positions are single precision: finite is all they must be
  // (a shot may leave a 2176-pixel screen a step past 32767 twips).
  for (const rt::Control* c : b.controls())
    if (!std::isfinite(c->Left) || !std::isfinite(c->Top)) check(c->name() + " at no finite place");
  // Dots share the stars' margins.
  for (const rt::Dot& d : b.dots())
    if (d.x < 0 || d.x > maxX || d.y < 0 || d.y > maxY) check("a dot outside the screen's margins");
  return e;
}

std::string schedulerInvariantViolation(rt::App& app) {
  std::size_t running = 0;
  for (const rt::Form* form : app.forms())
    for (const rt::Timer* timer : form->timers()) running += timer->Interval() > 0 ? 1 : 0;
  const std::size_t queued = app.scheduler().queued();
  if (queued == running) return "";
  return "the timer queue holds " + std::to_string(queued) + " entries for " + std::to_string(running) +
         " running timers";
}

}  // namespace korvanth
