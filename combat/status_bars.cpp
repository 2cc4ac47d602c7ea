// The "Ship Status" panel: each bar is its value's share of its maximum of
// the border's width, and shortens from its right end.
#include "battle/frm_battle.h"

namespace korvanth {
namespace {

void sizeBar(rt::Shape& bar, const rt::Shape& border, Integer value, Integer maximum) {
  const double share = static_cast<double>(value) / static_cast<double>(maximum);
  bar.Width = static_cast<rt::Single>(static_cast<double>(border.Width) * share);
}

}  // namespace

void FrmBattle::UpdateStatusBars() {
  sizeBar(shpShieldBar, shpShieldBorder, Shield, MaxShield);
  sizeBar(shpArmorBar, shpArmorBorder, Armour, MaxArmour);
  sizeBar(shpHPBar, shpHPBorder, Structure, MaxStructure);
  sizeBar(shpEnergyBar, shpEnergyBorder, Energy, MaxEnergy);
}

}  // namespace korvanth
