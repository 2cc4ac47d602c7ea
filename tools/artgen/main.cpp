// korvanth-artgen: draws every picture of the battle screen and writes them
// as GIF files.
//
//   korvanth-artgen OUTDIR [--sheet SHEET.png] [--icons DIR] [--web-icons DIR]
//
// The drawing is fixed: running it again writes the same bytes.
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "craft.h"
#include "effects.h"
#include "gif_writer.h"
#include "palette.h"
#include "picture.h"
#include "png_writer.h"
#include "sheet.h"

namespace {

using namespace artgen;

// Pads the index to at least two digits, so numbered("enemy", 3) gives "enemy_03.gif" and files
// sort in order; an index of 100 or more simply gets three digits.
std::string numbered(const char* stem, int i) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s_%02d.gif", stem, i);
  return buf;
}

// Exit status 2 marks bad arguments, apart from the 1 that main returns when a write fails.
int usage() {
  std::fprintf(stderr, "usage: korvanth-artgen OUTDIR [--sheet SHEET.png] [--icons DIR] [--web-icons DIR]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string outDir, sheetPath, iconDir, webIconDir;
  // A flag takes the argument after it. A flag given last has no value, so it falls through and,
  // starting with '-', gives usage. A second bare argument also gives usage.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--sheet") == 0 && i + 1 < argc) {
      sheetPath = argv[++i];
    } else if (std::strcmp(argv[i], "--icons") == 0 && i + 1 < argc) {
      iconDir = argv[++i];
    } else if (std::strcmp(argv[i], "--web-icons") == 0 && i + 1 < argc) {
      webIconDir = argv[++i];
    } else if (argv[i][0] == '-' || !outDir.empty()) {
      return usage();
    } else {
      outDir = argv[i];
    }
  }
  if (outDir.empty()) return usage();

  const Palette* craftColours = &craft::palette();
  const Palette* fxColours = &fx::palette();
  // A deque keeps earlier elements in place when push_back adds one, so the pointers stored in
  // rows stay valid; a vector could reallocate and leave them dangling.
  std::deque<Picture> all;  // stable addresses for the sheet rows
  // The six rows are: the player ship in four turns, the enemies, the allies, the impact frames,
  // and the explosion frames split after the eighth.
  std::vector<SheetRow> rows(6);

  Canvas ship = drawPlayerShip();
  for (auto [name, pixels] : {std::pair{"ship_up.gif", ship},
                              std::pair{"ship_down.gif", ship.turnedHalf()},
                              std::pair{"ship_left.gif", ship.turnedAnticlockwise()},
                              std::pair{"ship_right.gif", ship.turnedClockwise()}}) {
    // The first picture pushed, ship_up, is what all.front() later hands to the icons, so it must
    // stay first.
    all.push_back({name, pixels, craftColours, craft::kTransparent});
    rows[0].push_back(&all.back());
  }
  std::vector<Canvas> enemies;
  for (int i = 0; i < kEnemyKinds; ++i) {
    enemies.push_back(drawEnemy(i));
    all.push_back({numbered("enemy", i), enemies.back(), craftColours, craft::kTransparent});
    rows[1].push_back(&all.back());
  }
  // The allies are the first six enemies turned half round, which needs kEnemyKinds to be at least
  // six for enemies[i] to exist.
  for (int i = 0; i < 6; ++i) {
    all.push_back({numbered("ally", i), enemies[i].turnedHalf(), craftColours, craft::kTransparent});
    rows[2].push_back(&all.back());
  }
  for (int f = 0; f < kImpactFrames; ++f) {
    // Impact frames treat dark green as transparent, while explosion frames treat black as
    // transparent.
    all.push_back({numbered("impact", f), drawImpact(f), fxColours, fx::kDarkGreen});
    rows[3].push_back(&all.back());
  }
  for (int f = 0; f < kExplosionFrames; ++f) {
    all.push_back({numbered("explosion", f), drawExplosion(f), fxColours, fx::kBlack});
    // Frames 0 to 7 go on row 4 and every later frame on row 5, keeping both sheet rows short.
    rows[f < 8 ? 4 : 5].push_back(&all.back());
  }

  std::error_code ec;
  // Passing an error_code stops a failed create from throwing; the failure then shows as failed
  // writes below.
  std::filesystem::create_directories(outDir, ec);
  if (!iconDir.empty()) std::filesystem::create_directories(iconDir, ec);
  if (!webIconDir.empty()) std::filesystem::create_directories(webIconDir, ec);
  bool ok = true;
  // The call comes before `&& ok` so every file is still attempted after an earlier failure
  // instead of being short-circuited away.
  for (const Picture& p : all) ok = writeGif(outDir + "/" + p.name, p.pixels, *p.palette, p.transparent) && ok;
  if (!sheetPath.empty()) ok = writePng(sheetPath, contactSheet(rows)) && ok;
  if (!iconDir.empty())
    for (int size : {32, 64, 128, 256})
      ok = writePng(iconDir + "/korvanth-" + std::to_string(size) + ".png", icon(all.front(), size)) && ok;
  // The sizes a web app's manifest needs.
  if (!webIconDir.empty())
    for (int size : {192, 512})
      ok = writePng(webIconDir + "/icon-" + std::to_string(size) + ".png", appIcon(all.front(), size)) && ok;
  // Exit status 1 means at least one file could not be written.
  return ok ? 0 : 1;
}
