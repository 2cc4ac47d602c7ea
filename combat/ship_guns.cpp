#include "combat/ship_guns.h"

namespace korvanth {
namespace {

constexpr rt::Single kShotStep = 200;  // twips per tick

struct Gun {
  rt::Picture& ship;
  rt::Shape& shot;
  Integer& state;  // 0 ready, 1 in flight
  rt::Timer& timer;
  rt::Single step;     // down for enemies, up for allies
  bool hitsPlayer;     // only enemy shots hit the player's ship
  Side targets;        // whose ships the shot hits
};

Gun gunOf(BattleState& f, Side side, int n) {
  if (side == Side::Foe) return {f.imgEnemy[n], f.shpFoeShot[n], f.FoeShotState[n], f.tmrFoeShot[n], kShotStep, true, Side::Ally};
  return {f.imgAlly[n], f.shpAllyShot[n], f.AllyShotState[n], f.tmrAllyShot[n], -kShotStep, false, Side::Foe};
}

}  // namespace

void shipGunTick(BattleState& f, Side side, int n) {
  if (n >= shipCount(side)) return;
  Gun g = gunOf(f, side, n);
  if (g.state == 0) {
    if (g.ship.Visible) {
      // The shot's top-left corner sits on the ship's centre.
      g.shot.Visible = true;
      g.shot.Left = static_cast<rt::Single>(static_cast<double>(g.ship.Left) + g.ship.Width / 2.0);
      g.shot.Top = static_cast<rt::Single>(static_cast<double>(g.ship.Top) + g.ship.Height / 2.0);
      g.state = 1;
    } else {
      g.shot.Visible = false;
    }
    return;
  }
  if (g.state != 1) return;
  if (!g.ship.Visible) {
    g.shot.Visible = false;  // a gone ship loses its shot where it stands
    return;
  }
  g.shot.Top = g.shot.Top + g.step;
  if (g.shot.Left < 0 || g.shot.Left > f.Width || g.shot.Top < 0 || g.shot.Top > f.Height) {
    g.shot.Visible = false;
    g.state = 0;
    g.timer.setInterval(0);  // the next formation tick restarts it
  }
  // A shot that hits the player's ship hides but flies on until it leaves
  // the screen, so that enemy does not fire again before then.
  if (g.hitsPlayer && ShotInside(g.shot, f.imgShip)) {
    g.shot.Visible = false;
    f.tmrHit.setInterval(10);
  }
  for (int k = 0; k < shipCount(g.targets); ++k) {
    ShipMember target = shipMember(f, g.targets, k);
    if (ShotInside(g.shot, target.picture)) {
      g.shot.Visible = false;
      *target.hitFlag = rt::True;
      g.state = 0;
      target.impactFrame = 0;  // a ship gun's hit restarts the impact from its first frame
      target.hitTimer.setInterval(10);
    }
  }
}

}  // namespace korvanth
