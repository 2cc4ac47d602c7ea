#pragma once
// The player's fighter and the twelve enemy craft.
#include "canvas.h"

namespace artgen {

constexpr int kEnemyKinds = 12;

struct Size {
  int w, h;
};

// The player's fighter, nose up, 25 x 30.
Canvas drawPlayerShip();

// The pixel size of enemy craft `kind` (0..11).
Size enemySize(int kind);

// Enemy craft `kind`, nose down.
Canvas drawEnemy(int kind);

}  // namespace artgen
