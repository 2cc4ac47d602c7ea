/*
 * Builds the battle form on its state and wires each timer to a shared mechanism, passing a side
 * (player, foe or ally). Timer arrays also pass the index of the timer that fired, so one function
 * serves both the player's single timers and every ship's array. Handlers are connected before
 * created(), so the regeneration timers already have them when they start.
 */
#include "battle/frm_battle.h"

#include "backdrop/hyperspace.h"
#include "backdrop/starfield.h"
#include "combat/animations.h"
#include "combat/formation.h"
#include "combat/hit_resolution.h"
#include "combat/player_guns.h"
#include "combat/regeneration.h"
#include "combat/ship_guns.h"
#include "runtime/forms/app.h"

namespace korvanth {

FrmBattle::FrmBattle(rt::App& app, bool calm) : BattleState(app), calm_(calm) {
  connectHandlers();
  created();  // the two regeneration timers run from here on
}

void FrmBattle::connectHandlers() {
  // Abort Mission ends the whole program, not only the battle.
  cmdExit.onClick = [this] { app().End(); };

  tmrStars.onTimer = [this] { starTick(*this, StarX, StarY, StarColours::White); };
  // Hyperspace gets the star timer so that, once switched off, it can stop the star field.
  tmrHyper.onTimer = [this] { hyperspaceTick(*this, HyperOn, tmrStars); };

  tmrShot.onTimer = [this] { playerTriggerTick(*this); };
  tmrFire.onTimer = [this] { playerFlightTick(*this); };
  // A timer array's handler receives the index of the element that fired; a single timer takes a
  // plain callback.
  tmrFoeShot.onTimer([this](Integer n) { shipGunTick(*this, Side::Foe, n); });
  tmrAllyShot.onTimer([this](Integer n) { shipGunTick(*this, Side::Ally, n); });

  tmrEnemy.onTimer = [this] { formationTick(*this, Side::Foe); };
  tmrAlly.onTimer = [this] { formationTick(*this, Side::Ally); };

  // The player's ship goes through the same mechanisms as the foes and allies, as side Player at
  // index 0.
  tmrHit.onTimer = [this] { hitTick(*this, Side::Player, 0); };
  tmrShield.onTimer = [this] { shieldFlashTick(*this, Side::Player, 0); };
  tmrFoeHit.onTimer([this](Integer i) { hitTick(*this, Side::Foe, i); });
  tmrAllyHit.onTimer([this](Integer i) { hitTick(*this, Side::Ally, i); });
  tmrFoeShield.onTimer([this](Integer i) { shieldFlashTick(*this, Side::Foe, i); });
  tmrAllyShield.onTimer([this](Integer i) { shieldFlashTick(*this, Side::Ally, i); });

  tmrBlast.onTimer = [this] { animationTick(*this, Side::Player, 0, Effect::Impact); };
  tmrExplode.onTimer = [this] { animationTick(*this, Side::Player, 0, Effect::Explosion); };
  tmrFoeBlast.onTimer([this](Integer i) { animationTick(*this, Side::Foe, i, Effect::Impact); });
  tmrAllyBlast.onTimer([this](Integer i) { animationTick(*this, Side::Ally, i, Effect::Impact); });
  tmrFoeExp.onTimer([this](Integer i) { animationTick(*this, Side::Foe, i, Effect::Explosion); });
  tmrAllyExp.onTimer([this](Integer i) { animationTick(*this, Side::Ally, i, Effect::Explosion); });

  tmrEngyReGen.onTimer = [this] { energyRegenTick(*this); };
  tmrShldReGen.onTimer = [this] { shieldRegenTick(*this); };
}

void FrmBattle::setBattleMotion(int interval) {
  tmrStars.setInterval(interval);
  tmrEnemy.setInterval(interval);
  tmrAlly.setInterval(interval);
}

}  // namespace korvanth
