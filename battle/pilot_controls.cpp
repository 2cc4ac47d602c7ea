// The pilot's keys and the pause. Every key reaches the form first (key
// preview); each is tested against the pause frame as it is at the press.
#include "battle/frm_battle.h"
#include "combat/ship_members.h"
#include "runtime/forms/key_codes.h"

namespace korvanth {
namespace {

using namespace rt::keys;
constexpr rt::Single kShipStep = 200;  // twips per key press

}  // namespace

void FrmBattle::KeyDown(Integer keyCode, Integer /*shift*/) {
  const bool paused = fraPause.Visible;
  // The ship moves with what travels with it, alive or not.
  const ShipMember ship = shipMember(*this, Side::Player, 0);

  if (keyCode == kUp && !paused) {
    if (imgShip.Top > 0) moveShipDown(ship, -kShipStep);
  } else if (keyCode == kDown && !paused) {
    if (imgShip.Top + imgShip.Height < Height) moveShipDown(ship, kShipStep);
  } else if (keyCode == kRight && !paused) {
    if (imgShip.Left + imgShip.Width < Width) moveShipAcross(ship, kShipStep);
  } else if (keyCode == kLeft && !paused) {
    if (imgShip.Left > 0) moveShipAcross(ship, -kShipStep);
  }

  if (keyCode == kSpace && !paused) tmrShot.setInterval(10);

  if (keyCode == kEnter && HyperOn == 0 && !paused) {
    HyperOn = 1;
    tmrHyper.setInterval(10);
  } else if (keyCode == kEnter && HyperOn == 1) {
    HyperOn = 0;  // hyperspace's timer runs on and draws white dots from now on
  }

  if (keyCode == kEscape) TogglePause();
}

// The pause stops only the star field and the two formations; shots, hits,
// animations, regeneration and hyperspace run on behind the pause frame.
void FrmBattle::TogglePause() {
  if (!fraPause.Visible) {
    setBattleMotion(0);
    fraPause.Visible = true;
  } else {
    setBattleMotion(100);
    fraPause.Visible = false;
  }
}

}  // namespace korvanth
