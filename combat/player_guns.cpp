#include "combat/player_guns.h"

#include "combat/ship_members.h"
#include "combat/status_bars.h"

namespace korvanth {
namespace {

constexpr rt::Single kShotStep = 200;  // twips per flight tick
enum Heading : Integer { kNone = 0, kUp = 1, kDown = 2, kRight = 3, kLeft = 4 };

// The ship's heading from its picture, compared with the four headings in
// the order up, down, right, left.
Heading headingOf(const BattleState& f) {
  const rt::Image* p = f.imgShip.picture;
  if (p == f.imgUp.picture) return kUp;
  if (p == f.imgDown.picture) return kDown;
  if (p == f.imgRight.picture) return kRight;
  if (p == f.imgLeft.picture) return kLeft;
  return kNone;
}

// Puts pair s on the two corners of the ship's leading side.
void placePair(BattleState& f, int s) {
  const Heading heading = headingOf(f);
  if (heading == kNone) return;  // the pair keeps its place, the heading its value
  const double L = f.imgShip.Left, T = f.imgShip.Top, W = f.imgShip.Width, H = f.imgShip.Height;
  rt::Shape& first = f.shpShot1[s];
  rt::Shape& second = f.shpShot2[s];
  const double w1 = first.Width, h1 = first.Height, w2 = second.Width, h2 = second.Height;
  double x1 = L, y1 = T, x2 = L, y2 = T;
  switch (heading) {
    case kUp: x2 = L + W - w2; break;
    case kDown: y1 = T + H - h1; x2 = L + W - w2; y2 = T + H - h2; break;
    case kRight: x1 = L + W - w1; x2 = L + W - w2; y2 = T + H - h2; break;
    case kLeft: y2 = T + H - h2; break;
    case kNone: break;
  }
  first.Left = static_cast<rt::Single>(x1);
  first.Top = static_cast<rt::Single>(y1);
  second.Left = static_cast<rt::Single>(x2);
  second.Top = static_cast<rt::Single>(y2);
  f.ShotHeading = heading;
}

void move(rt::Shape& shot, Integer heading) {
  if (!shot.Visible) return;
  switch (heading) {
    case kUp: shot.Top = shot.Top - kShotStep; break;
    case kDown: shot.Top = shot.Top + kShotStep; break;
    case kRight: shot.Left = shot.Left + kShotStep; break;
    case kLeft: shot.Left = shot.Left - kShotStep; break;
    default: break;
  }
}

void hidePair(BattleState& f, int i) {
  f.shpShot1[i].Visible = false;
  f.shpShot2[i].Visible = false;
}

}  // namespace

void playerTriggerTick(BattleState& f) {
  if (f.imgShip.Visible && f.Energy > 0) {
    // A busy pair only moves the slot on: the next pair is placed but not
    // shown, and no shot is seen for this trigger.
    if (!f.shpShot1[f.ShotSlot].Visible && !f.shpShot2[f.ShotSlot].Visible) {
      f.shpShot1[f.ShotSlot].Visible = true;
      f.shpShot2[f.ShotSlot].Visible = true;
    } else {
      f.ShotSlot = f.ShotSlot < kShotPairs - 1 ? static_cast<Integer>(f.ShotSlot + 1) : Integer{0};
    }
    placePair(f, f.ShotSlot);
    f.Energy = static_cast<Integer>(f.Energy - 1);
    UpdateStatusBars(f);
    f.tmrFire.setInterval(10);
  }
  f.tmrShot.setInterval(0);
}

void playerFlightTick(BattleState& f) {
  for (int i = 0; i < kShotPairs; ++i) {
    rt::Shape& first = f.shpShot1[i];
    rt::Shape& second = f.shpShot2[i];
    // A free pair neither moves, nor leaves, nor hits: nothing to do.
    if (!first.Visible && !second.Visible) continue;
    move(first, f.ShotHeading);
    move(second, f.ShotHeading);
    // Only the first shot is tested against the screen's edges.
    if (first.Left < 0 || first.Left > f.Width || first.Top < 0 || first.Top > f.Height) hidePair(f, i);
    // A hidden shot is inside nothing, so a pair hits at most one enemy.
    for (int j = 0; j < kEnemies; ++j) {
      for (rt::Shape* shot : {&first, &second}) {
        if (ShotInside(*shot, f.imgEnemy[j])) {
          hidePair(f, i);
          f.FoeHit[j] = rt::True;
          f.tmrFoeHit[j].setInterval(10);
        }
      }
    }
  }
}

}  // namespace korvanth
