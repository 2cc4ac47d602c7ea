/*
 * Takes one point off a ship's outermost layer per hit-timer tick, shield before armour before
 * structure, and then animates the shield ring's flash. Both functions reach the ship's controls
 * through shipMember; hitTick starts the flash, impact or explosion timer whose ticks then play
 * the effect.
 */
#include "combat/hit_resolution.h"

#include "combat/ally_wing.h"
#include "combat/status_bars.h"

namespace korvanth {

void hitTick(BattleState& f, Side side, int index) {
  if (index >= shipCount(side)) return;  // ally timers 6 to 11 are never started
  ShipMember m = shipMember(f, side, index);
  // An enemy or ally takes the hit only if its flag still stands and it lives.
  const bool dropped = m.hitFlag != nullptr && (*m.hitFlag != rt::True || !m.picture.Visible);
  if (!dropped) {
    if (m.ring.BorderStyle == 1) {
      m.ring.Visible = true;
      // The counter is reset from the ring's width before losing a point: width 3 leaves shield 2
      // and width 2; width 1 leaves shield 0 and the ring down.
      m.shield = m.ring.BorderWidth;
      m.flashStep = 2;
      m.ring.FillStyle = 2;
      if (m.ring.BorderWidth > 1)
        m.ring.BorderWidth = static_cast<Integer>(m.ring.BorderWidth - 1);
      else
        m.ring.BorderStyle = 0;  // the shield is down; the width stays 1
      m.shield = static_cast<Integer>(m.shield - 1);
      m.flashTimer.setInterval(50);
    } else if (m.armour > 0) {
      m.armour = static_cast<Integer>(m.armour - 1);
      if (m.centresEffects()) centrePicture(m.impactPicture, m.picture);
      m.impactTimer.setInterval(10);
    } else if (m.structure > 0) {
      m.structure = static_cast<Integer>(m.structure - 1);
      if (m.centresEffects()) centrePicture(m.impactPicture, m.picture);
      m.impactTimer.setInterval(10);
    } else {
      m.picture.Visible = false;
      if (m.centresEffects()) centrePicture(m.explosionPicture, m.picture);
      m.explosionTimer.setInterval(10);
      if (side == Side::Player) allyWingEnters(f);
    }
    if (side == Side::Player) UpdateStatusBars(f);
  }
  // The timer stops on every tick, dropped or not, so each start resolves at most one hit.
  m.hitTimer.setInterval(0);
}

void shieldFlashTick(BattleState& f, Side side, int index) {
  if (index >= shipCount(side)) return;
  ShipMember m = shipMember(f, side, index);
  // Fill style for flash steps 2 to 11.
  static constexpr Integer kPattern[] = {3, 4, 5, 6, 7, 6, 5, 4, 3, 2};
  if (m.flashStep >= 2 && m.flashStep <= 11) {
    m.ring.FillStyle = kPattern[m.flashStep - 2];
  } else {
    m.flashTimer.setInterval(0);
    m.ring.FillStyle = 1;
    m.ring.Visible = false;
  }
  m.flashStep = static_cast<Integer>(m.flashStep + 1);
}

}  // namespace korvanth
