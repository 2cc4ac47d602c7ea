/*
 * Scales each status bar's width to its value's share of the maximum, as a fraction of its
 * border's width.
 */
#include "combat/status_bars.h"

namespace korvanth {
namespace {

void sizeBar(rt::Shape& bar, const rt::Shape& border, Integer value, Integer maximum) {
  // Example: value 3 of maximum 4 on a border 1000 wide gives a bar 750 wide.
  const double share = static_cast<double>(value) / static_cast<double>(maximum);
  bar.Width = static_cast<rt::Single>(static_cast<double>(border.Width) * share);
}

}  // namespace

void UpdateStatusBars(BattleState& f) {
  sizeBar(f.shpShieldBar, f.shpShieldBorder, f.Shield, f.MaxShield);
  sizeBar(f.shpArmorBar, f.shpArmorBorder, f.Armour, f.MaxArmour);
  sizeBar(f.shpHPBar, f.shpHPBorder, f.Structure, f.MaxStructure);
  sizeBar(f.shpEnergyBar, f.shpEnergyBorder, f.Energy, f.MaxEnergy);
}

}  // namespace korvanth
