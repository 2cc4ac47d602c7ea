#pragma once
// frmBattle: the start-up form. Its state and layout are the battle's state
// (battle_state.h); here are its events: Load and Activate (start-up,
// startup.cpp) and KeyDown with the pause (the pilot's keys,
// pilot_controls.cpp), and the wiring of every timer to its mechanism.
#include "battle_state/battle_state.h"

namespace korvanth {

class FrmBattle : public BattleState {
 public:
  // `calm`: the intro shows its flashing calmed (frm_intro.h); the game
  // itself is the same.
  explicit FrmBattle(rt::App& app, bool calm = false);

  void Load() override;
  void Activate() override;
  void KeyDown(Integer keyCode, Integer shift) override;

  void TogglePause();

 private:
  void connectHandlers();
  // tmrStars, tmrEnemy and tmrAlly start and stop together: the star field
  // and both formations move (100 ms) or stand still (0).
  void setBattleMotion(int interval);

  bool calm_;
};

}  // namespace korvanth
