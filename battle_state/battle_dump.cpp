// The battle's variables for a state dump, in their declared order.
#include <span>

#include "battle_state/battle_state.h"

namespace korvanth {

// Writes one JSON object with its keys in a fixed order, so the same state always gives the same
// text.
void BattleState::writeVariables(rt::Json& j) const {
  // Every array member, from the 1000 star coordinates to each foe's and ally's counters, is
  // written under its name as a JSON array through this one helper.
  auto array = [&](const char* name, std::span<const Integer> values) {
    j.key(name).array(values);
  };
  j.beginObject();
  array("StarX", StarX);
  array("StarY", StarY);
  // Single values are chained key/value pairs in the same object. The player's counters and maxima
  // come between the stars and the foes' arrays, and the allies' arrays come last.
  j.key("ShotSlot").value(ShotSlot).key("ShotHeading").value(ShotHeading);
  j.key("BlastFrame").value(BlastFrame).key("ExplodeFrame").value(ExplodeFrame);
  j.key("HyperOn").value(HyperOn).key("ShieldFlash").value(ShieldFlash);
  j.key("Shield").value(Shield).key("Armour").value(Armour).key("Structure").value(Structure);
  j.key("Energy").value(Energy);
  j.key("MaxShield").value(MaxShield).key("MaxArmour").value(MaxArmour);
  j.key("MaxStructure").value(MaxStructure).key("MaxEnergy").value(MaxEnergy);
  array("FoeShotState", FoeShotState);
  array("FoeShield", FoeShield);
  array("FoeArmour", FoeArmour);
  array("FoeStructure", FoeStructure);
  array("FoeShieldFlash", FoeShieldFlash);
  array("FoeHit", FoeHit);
  array("FoeBlastFrame", FoeBlastFrame);
  array("FoeExplodeFrame", FoeExplodeFrame);
  array("AllyShotState", AllyShotState);
  array("AllyShield", AllyShield);
  array("AllyArmour", AllyArmour);
  array("AllyStructure", AllyStructure);
  array("AllyShieldFlash", AllyShieldFlash);
  array("AllyHit", AllyHit);
  array("AllyBlastFrame", AllyBlastFrame);
  array("AllyExplodeFrame", AllyExplodeFrame);
  j.endObject();
}

}  // namespace korvanth
