// The pictures loaded with the battle layout. Each picture control gets its
// own picture, named after the control ("imgUp", "imgHitD(3)"): the ship's
// starting picture is the same image as imgUp's but not the same picture
// until the battle starts and shares imgUp's.
#include <cstdio>
#include <stdexcept>
#include <string>

#include "assets/assets.h"
#include "battle_state/battle_state.h"

namespace korvanth {
namespace {

std::string identityOf(const rt::Control& c) {
  return c.index() < 0 ? c.name() : c.name() + "(" + std::to_string(c.index()) + ")";
}

std::string numbered(const char* stem, int n) {
  char name[32];
  std::snprintf(name, sizeof name, "%s_%02d.gif", stem, n);
  return name;
}

}  // namespace

const rt::Image* BattleState::loadPicture(rt::Picture& control, const char* file) {
  const rt::EmbeddedFile* gif = rt::findEmbedded(kAssetFiles, file);
  if (!gif) throw std::runtime_error(std::string("picture not built in: ") + file);
  pictures_.push_back(rt::decodeGif({gif->data, gif->size}, identityOf(control)));
  control.load(&pictures_.back());
  return &pictures_.back();
}

void BattleState::loadPictures() {
  loadPicture(imgUp, "ship_up.gif");
  loadPicture(imgShip, "ship_up.gif");
  loadPicture(imgDown, "ship_down.gif");
  loadPicture(imgLeft, "ship_left.gif");
  loadPicture(imgRight, "ship_right.gif");
  for (int k = 0; k < kEnemies; ++k) {
    loadPicture(imgEnemy[k], numbered("enemy", k).c_str());
    loadPicture(imgFoeHit[k], "impact_00.gif");
    loadPicture(imgFoeDie[k], "explosion_00.gif");
  }
  for (int k = 0; k < kAllies; ++k) {
    loadPicture(imgAlly[k], numbered("ally", k).c_str());
    loadPicture(imgAllyHit[k], "impact_00.gif");
  }
  for (int f = 0; f < kFrames; ++f) {
    loadPicture(imgHitD[f], numbered("impact", f).c_str());
    loadPicture(imgBlastC[f], numbered("explosion", f).c_str());
  }
  loadPicture(imgBlast, "impact_00.gif");
  loadPicture(imgExplode, "explosion_00.gif");
}

}  // namespace korvanth
