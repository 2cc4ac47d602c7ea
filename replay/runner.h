#pragma once
// Runs a parsed script against a program on the headless backend's virtual
// clock and prints one JSON line per `dump`, plus {"t":T,"ended":true} when
// the program ends (the rest of the script is then skipped).
#include <cstdint>
#include <functional>
#include <ostream>

#include "recording/script.h"
#include "runtime/forms/app.h"
#include "runtime/headless/headless.h"

namespace replay {

struct RunOptions {
  bool printDumps = true;
  // When set, called on the program's thread at each frame of the virtual
  // clock: at t = floor(n * 1000 / framesPerSecond) for n = 0, 1, 2, ...,
  // after every tick due by then. Splitting waits at frames changes nothing
  // in the game: ticks still run one at a time in order of due time.
  std::function<void(rt::App&)> onFrame;
  int framesPerSecond = 60;
};

// `program` is what the game's main does (korvanth::runGame for the game).
// The program runs on the calling thread, fed with the script's inputs a
// batch at a time.
rt::HeadlessOutcome runScript(const recording::Script& script, const rt::Program& program, std::ostream& out,
                              const RunOptions& options = {});

}  // namespace replay
