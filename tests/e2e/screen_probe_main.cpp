// korvanth-screen-probe SIGHT SHOT.png: looks at a screenshot of the game
// running full screen as a person would and says what it saw in one line.
// Exit status 0 when the sight is there, 1 when not, 2 on a bad call.
//
//   intro | status-panel | formation | ship | shots | enemy-hit | hyperspace | white-dots | abort-button
//
// `ship` and `abort-button` also print the place they found on a second
// line as "X Y": the ship's hull corner in logical pixels, the button's
// centre in screen pixels.
#include <cstdio>
#include <cstring>

#include "tests/e2e/screen_checks.h"

namespace {

struct Entry {
  const char* name;
  e2e::Sight (*see)(const e2e::Screenshot&);
  bool printsPlace;
};

constexpr Entry kSights[] = {
    {"intro", e2e::seeIntro, false},
    {"status-panel", e2e::seeStatusPanel, false},
    {"formation", e2e::seeFormation, false},
    {"ship", e2e::seeShip, true},
    {"shots", e2e::seeShotPairs, false},
    {"enemy-hit", e2e::seeEnemyHit, false},
    {"hyperspace", e2e::seeHyperspace, false},
    {"white-dots", e2e::seeWhiteDots, false},
    {"abort-button", e2e::seeAbortButton, true},
};

int usage() {
  std::fprintf(stderr, "usage: korvanth-screen-probe SIGHT SHOT.png\nsights:");
  for (const Entry& e : kSights) std::fprintf(stderr, " %s", e.name);
  std::fprintf(stderr, "\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return usage();
  for (const Entry& e : kSights) {
    if (std::strcmp(argv[1], e.name) != 0) continue;
    e2e::Screenshot shot;
    if (!shot.load(argv[2])) {
      std::fprintf(stderr, "korvanth-screen-probe: cannot read %s\n", argv[2]);
      return 2;
    }
    const e2e::Sight sight = e.see(shot);
    std::printf("%s\n", sight.said.c_str());
    if (e.printsPlace && sight.ok) std::printf("%d %d\n", sight.x, sight.y);
    return sight.ok ? 0 : 1;
  }
  return usage();
}
