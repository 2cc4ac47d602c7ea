#pragma once
// The three sides of the battle and the member table of each ship: one
// mechanism for hits, flashes, animations and guns serves the player's ship,
// every enemy and every ally by naming that ship's controls and counters.
#include <array>

#include "battle_state/battle_state.h"

namespace korvanth {

enum class Side { Player, Foe, Ally };

struct ShipMember {
  Side side;
  rt::Picture& picture;  // visible while the ship is alive
  rt::Shape& ring;       // the shield: BorderStyle up/down, BorderWidth strength
  Integer& shield;
  Integer& flashStep;
  rt::Timer& flashTimer;
  Integer& armour;
  Integer& structure;
  rt::Timer& hitTimer;
  Integer* hitFlag;  // none for the player
  rt::Picture& impactPicture;
  rt::Timer& impactTimer;
  Integer& impactFrame;
  rt::Picture& explosionPicture;  // allies share the player's
  rt::Timer& explosionTimer;
  Integer& explosionFrame;
  // The player's and the allies' effect pictures are centred on the ship at
  // each hit; an enemy's ride with it from the battle's start.
  bool centresEffects() const { return side != Side::Foe; }
};

// Player: index ignored. Foe: 0 to 11. Ally: 0 to 5.
ShipMember shipMember(BattleState& f, Side side, int index);
// How many ships a side has.
constexpr int shipCount(Side side) { return side == Side::Foe ? kEnemies : side == Side::Ally ? kAllies : 1; }

// What travels with a ship: its picture, its ring, its impact picture and its
// explosion picture; an ally explodes in the player's, which stays put.
inline std::array<rt::Control*, 4> carriedControls(const ShipMember& m) {
  return {&m.picture, &m.ring, &m.impactPicture, m.side == Side::Ally ? nullptr : &m.explosionPicture};
}
// Moves a ship with what travels with it, down (up when `by` < 0) or across.
void moveShipDown(const ShipMember& m, rt::Single by);
void moveShipAcross(const ShipMember& m, rt::Single by);

// Puts picture p's centre on picture t's, worked out in double precision.
void centrePicture(rt::Picture& p, const rt::Picture& t);

// The one hit test of every gun: the shot lies wholly inside the target's
// box, strictly on all four sides, sums in single precision, both visible.
inline bool ShotInside(const rt::Shape& s, const rt::Control& t) {
  if (!s.Visible || !t.Visible) return false;
  const rt::Single shotRight = s.Left + s.Width, targetRight = t.Left + t.Width;
  const rt::Single shotBottom = s.Top + s.Height, targetBottom = t.Top + t.Height;
  return s.Left > t.Left && shotRight < targetRight && s.Top > t.Top && shotBottom < targetBottom;
}

}  // namespace korvanth
