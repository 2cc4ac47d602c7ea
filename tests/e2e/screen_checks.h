#pragma once
// What a person looking at the screen checks, one function per sight. Each
// looks at a screenshot of the whole screen with the game full screen on it,
// works in the game's logical pixels (see Screenshot::toScreen), and says
// what it saw in one line.
#include <string>

#include "tests/e2e/screenshot.h"

namespace e2e {

struct Sight {
  bool ok = false;
  std::string said;  // what was seen, or what was missing
  int x = 0, y = 0;  // a place the sight found, where it finds one
};

// The intro: the title's letters at the top and coloured stars all over.
Sight seeIntro(const Screenshot& shot);
// The "Ship Status" panel at the bottom left: the yellow caption above a
// blue, a yellow, a green and a purple bar.
Sight seeStatusPanel(const Screenshot& shot);
// The enemy formation early in a battle: twelve ship-sized shapes above the
// ship's start, none cut off; x, y: the leftmost's and the rightmost's edges.
Sight seeFormation(const Screenshot& shot);
// The player's ship by the colours of its hull; x, y: the hull's top-left
// corner in logical pixels.
Sight seeShip(const Screenshot& shot);
// At least one pair of the ship's shots (orange-rimmed red discs side by
// side, as far apart as the ship is wide) above the ship.
Sight seeShotPairs(const Screenshot& shot);
// An enemy above the ship shows a hit: its shield ring flashing, or the
// flames of an impact or an explosion.
Sight seeEnemyHit(const Screenshot& shot);
// Hyperspace: dots of many colours spread over the whole screen.
Sight seeHyperspace(const Screenshot& shot);
// Hyperspace off: single white dots all over the screen and hardly any
// coloured dot left.
Sight seeWhiteDots(const Screenshot& shot);
// The pause frame's red "Abort Mission" button around the screen's centre;
// x, y: the button's centre in screen pixels, to click on.
Sight seeAbortButton(const Screenshot& shot);

}  // namespace e2e
