/*
 * Plays one step of a ship's impact or explosion flipbook, choosing the display picture, frame
 * set, timer and counter from its member table.
 */
#include "combat/animations.h"

namespace korvanth {

void animationTick(BattleState& f, Side side, int index, Effect effect) {
  if (index >= shipCount(side)) return;
  ShipMember m = shipMember(f, side, index);
  const bool impact = effect == Effect::Impact;
  rt::Picture& display = impact ? m.impactPicture : m.explosionPicture;
  rt::ControlArray<rt::Picture>& frames = impact ? f.imgHitD : f.imgBlastC;
  rt::Timer& timer = impact ? m.impactTimer : m.explosionTimer;
  Integer& frame = impact ? m.impactFrame : m.explosionFrame;

  display.Visible = true;
  display.picture = frames[frame].picture;
  frame = static_cast<Integer>(frame + 1);
  // Past the last frame the counter goes back to 0, the display hides and the timer stops, so the
  // next start plays from the first frame.
  if (frame > kFrames - 1) {
    frame = 0;
    display.Visible = false;
    // Only the end of an impact clears an enemy's or ally's hit flag.
    if (impact && m.hitFlag) *m.hitFlag = 0;
    timer.setInterval(0);
  }
}

}  // namespace korvanth
