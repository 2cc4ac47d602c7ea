#pragma once
// Runs a parsed script against a program on the headless backend's virtual
// clock and prints one JSON line per `dump`, plus {"t":T,"ended":true} when
// the program ends (the rest of the script is then skipped).
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "runtime/app.h"
#include "runtime/headless.h"
#include "tools/replay/script.h"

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

struct RunResult {
  bool ended = false;        // the program ended before the script did
  std::int64_t finalMs = 0;  // the virtual clock at the end
};

// `program` is what the game's main does (korvanth::runGame for the game).
// The program runs on the calling thread, fed with the script's inputs a
// batch at a time.
RunResult runScript(const Script& script, const rt::Program& program, std::ostream& out,
                    const RunOptions& options = {});

// The dump line for the program's present state: call on the program's thread.
std::string stateLine(const rt::App& app);

}  // namespace replay
