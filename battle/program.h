#pragma once
// The game program: creates the start-up form frmBattle (whose Load shows the
// intro and waits for it) and runs until the program ends.
#include <string_view>
#include <utility>

#include "runtime/forms/app.h"

namespace korvanth {

void runGame(rt::App& app);
// The same game, shown calm for players who must avoid flashing light: no
// part of the screen flashes more than three times in any one second. Only
// what is drawn differs: every random draw, the game's state and so every
// dump stay those of runGame.
void runCalmGame(rt::App& app);

// The least display the battle needs to be seen whole (the form's design
// size, in pixels): the formation's full width (it reaches 490 pixels) and
// the ship's start above the status panel's bottom (the ship reaches 366
// pixels down).
constexpr int kDesignWidth = 540;
constexpr int kDesignHeight = 400;

// What a recording names of the game: every control the player can click
// (a click elsewhere reaches nothing that does something; a test walks the
// forms to keep this whole), and the forms its state line holds, each under
// its key.
inline constexpr std::string_view kClickTargets[] = {"frmIntro", "lblTitle", "lblScroll", "cmdExit"};
inline constexpr std::pair<std::string_view, std::string_view> kStateForms[] = {{"intro", "frmIntro"},
                                                                                {"battle", "frmBattle"}};

// Where the battle's fixed parts stand at its start, in logical pixels: a
// web page's own controls laid over the game keep clear of them.
struct FixedPart {
  const char* name;
  int x, y, w, h;
};
inline constexpr FixedPart kFixedParts[] = {
    // The formation with its shield rings: 60 to 7335 twips across, 0 to
    // 1935 down (the enemy at the right end of the row, the largest above).
    {"formation", 4, 0, 485, 129},
    // The ship's start: imgShip at 3840, 5040; 375 x 450 twips.
    {"ship", 256, 336, 25, 30},
    // The status panel at its layout place, 3555 x 1275 twips from 60,
    // 3720 (the battle's start moves it to the bottom edge: only its width
    // holds wherever it stands).
    {"panel", 4, 248, 237, 85},
};

}  // namespace korvanth
