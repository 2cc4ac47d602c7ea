/*
 * Restores one point of energy or shield per timer tick while the player's ship is visible, and
 * refreshes the status bars after each point.
 */
#include "combat/regeneration.h"

#include "combat/status_bars.h"

namespace korvanth {

void energyRegenTick(BattleState& f) {
  if (f.Energy < f.MaxEnergy && f.imgShip.Visible) {
    f.Energy = static_cast<Integer>(f.Energy + 1);
    UpdateStatusBars(f);
  }
}

void shieldRegenTick(BattleState& f) {
  if (f.Shield < f.MaxShield && f.imgShip.Visible) {
    f.Shield = static_cast<Integer>(f.Shield + 1);
    f.shpShield.BorderStyle = 1;  // up again, also if it was down
    // The ring's width mirrors the shield count, which hitTick reads back.
    f.shpShield.BorderWidth = f.Shield;
    UpdateStatusBars(f);
  }
}

}  // namespace korvanth
