#pragma once
// The battle's state: every variable of the battle, in its declared order,
// and every control of the battle screen's layout. The mechanisms in combat/
// (guns, hits, animations, the formations, the status bars) read and write
// it directly, as the game's rules are told: handlers on one plain shared
// state, no accessors in between, so a rule reads in the code as it is told.
// What happens on the form's events (start-up, keys, the pause) is not here
// but in frm_battle.h, which builds on this state.
#include <array>
#include <deque>

#include "backdrop/starfield.h"
#include "runtime/dump/dump.h"
#include "runtime/forms/form.h"
#include "runtime/images/image.h"

namespace korvanth {

using rt::Integer;
constexpr int kEnemies = 12;
constexpr int kAllies = 6;  // ally arrays have room for 12; members 6 to 11 stay idle
constexpr int kShotPairs = 100;
constexpr int kFrames = 16;  // impact and explosion animations

using ShipArray = std::array<Integer, kEnemies>;

class BattleState : public rt::Form, public rt::DumpsVariables {
 public:
  explicit BattleState(rt::App& app);

  void writeVariables(rt::Json& json) const override;

  // ---- The battle's variables, in their declared order; all 0 at creation. ----
  StarArray StarX{}, StarY{};
  Integer ShotSlot = 0;     // the pair the next trigger uses, 0 to 99
  Integer ShotHeading = 0;  // 1 up, 2 down, 3 right, 4 left; 0 before the first shot
  Integer BlastFrame = 0, ExplodeFrame = 0;
  Integer HyperOn = 0;  // 1 on, 0 off
  Integer ShieldFlash = 0;
  Integer Shield = 0, Armour = 0, Structure = 0, Energy = 0;
  Integer MaxShield = 0, MaxArmour = 0, MaxStructure = 0, MaxEnergy = 0;
  ShipArray FoeShotState{}, FoeShield{}, FoeArmour{}, FoeStructure{}, FoeShieldFlash{}, FoeHit{},
      FoeBlastFrame{}, FoeExplodeFrame{};
  ShipArray AllyShotState{}, AllyShield{}, AllyArmour{}, AllyStructure{}, AllyShieldFlash{}, AllyHit{},
      AllyBlastFrame{}, AllyExplodeFrame{};

  // ---- The layout (battle_layout.cpp), in its declared order. ----
  rt::Frame fraPause{*this, "fraPause"};
  rt::CommandButton cmdExit{*this, "cmdExit"};
  rt::Frame fraStatus{*this, "fraStatus"};
  rt::Label lblShield{*this, "lblShield"}, lblArmour{*this, "lblArmour"}, lblHitPoints{*this, "lblHitPoints"},
      lblEnergy{*this, "lblEnergy"};
  rt::Shape shpShieldBorder{*this, "shpShieldBorder"}, shpShieldBar{*this, "shpShieldBar"};
  rt::Shape shpArmorBorder{*this, "shpArmorBorder"}, shpArmorBar{*this, "shpArmorBar"};
  rt::Shape shpHPBorder{*this, "shpHPBorder"}, shpHPBar{*this, "shpHPBar"};
  rt::Shape shpEnergyBorder{*this, "shpEnergyBorder"}, shpEnergyBar{*this, "shpEnergyBar"};

  rt::Picture imgShip{*this, "imgShip"};
  rt::Shape shpShield{*this, "shpShield"};
  rt::Picture imgBlast{*this, "imgBlast"};
  rt::Picture imgExplode{*this, "imgExplode"};
  rt::ControlArray<rt::Shape> shpShot1{*this, "shpShot1", kShotPairs};
  rt::ControlArray<rt::Shape> shpShot2{*this, "shpShot2", kShotPairs};
  rt::ControlArray<rt::Picture> imgEnemy{*this, "imgEnemy", kEnemies};
  rt::ControlArray<rt::Shape> shpFoeShield{*this, "shpFoeShield", kEnemies};
  rt::ControlArray<rt::Shape> shpFoeShot{*this, "shpFoeShot", kEnemies};
  rt::ControlArray<rt::Picture> imgFoeHit{*this, "imgFoeHit", kEnemies};
  rt::ControlArray<rt::Picture> imgFoeDie{*this, "imgFoeDie", kEnemies};
  rt::ControlArray<rt::Picture> imgAlly{*this, "imgAlly", kAllies};
  rt::ControlArray<rt::Shape> shpAllyShield{*this, "shpAllyShield", kAllies};
  rt::ControlArray<rt::Shape> shpAllyShot{*this, "shpAllyShot", kAllies};
  rt::ControlArray<rt::Picture> imgAllyHit{*this, "imgAllyHit", kAllies};
  rt::ControlArray<rt::Picture> imgHitD{*this, "imgHitD", kFrames};
  rt::ControlArray<rt::Picture> imgBlastC{*this, "imgBlastC", kFrames};
  rt::Picture imgUp{*this, "imgUp"};
  rt::Picture imgDown{*this, "imgDown"};
  rt::Picture imgLeft{*this, "imgLeft"};
  rt::Picture imgRight{*this, "imgRight"};

  // The 132 timers: twelve single ones and ten arrays of twelve. Only the
  // two regeneration timers have a design interval: they run from creation.
  rt::Timer tmrStars{*this, "tmrStars"};
  rt::Timer tmrHyper{*this, "tmrHyper"};
  rt::Timer tmrShot{*this, "tmrShot"};
  rt::Timer tmrFire{*this, "tmrFire"};
  rt::ControlArray<rt::Timer> tmrFoeShot{*this, "tmrFoeShot", kEnemies};
  rt::ControlArray<rt::Timer> tmrAllyShot{*this, "tmrAllyShot", kEnemies};
  rt::Timer tmrEnemy{*this, "tmrEnemy"};
  rt::Timer tmrAlly{*this, "tmrAlly"};
  rt::Timer tmrHit{*this, "tmrHit"};
  rt::Timer tmrShield{*this, "tmrShield"};
  rt::ControlArray<rt::Timer> tmrFoeHit{*this, "tmrFoeHit", kEnemies};
  rt::ControlArray<rt::Timer> tmrAllyHit{*this, "tmrAllyHit", kEnemies};
  rt::ControlArray<rt::Timer> tmrFoeShield{*this, "tmrFoeShield", kEnemies};
  rt::ControlArray<rt::Timer> tmrAllyShield{*this, "tmrAllyShield", kEnemies};
  rt::Timer tmrBlast{*this, "tmrBlast"};
  rt::Timer tmrExplode{*this, "tmrExplode"};
  rt::ControlArray<rt::Timer> tmrFoeBlast{*this, "tmrFoeBlast", kEnemies};
  rt::ControlArray<rt::Timer> tmrAllyBlast{*this, "tmrAllyBlast", kEnemies};
  rt::ControlArray<rt::Timer> tmrFoeExp{*this, "tmrFoeExp", kEnemies};
  rt::ControlArray<rt::Timer> tmrAllyExp{*this, "tmrAllyExp", kEnemies};
  rt::Timer tmrEngyReGen{*this, "tmrEngyReGen", rt::DesignInterval{500}};
  rt::Timer tmrShldReGen{*this, "tmrShldReGen", rt::DesignInterval{2000}};

 private:
  void layOut();        // battle_layout.cpp
  void loadPictures();  // battle_pictures.cpp
  // Pictures loaded with the layout, each with the identity of its control.
  std::deque<rt::Image> pictures_;
  const rt::Image* loadPicture(rt::Picture& control, const char* file);
};

}  // namespace korvanth
