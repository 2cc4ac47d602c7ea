// korvanth-replay-bench: how fast the game runs on the virtual clock.
//
//   korvanth-replay-bench [--compose-seconds S] [SCRIPT...]
//
// Each replay script (by default bench/scripts/battle.replay and soak.replay)
// runs twice, as fast as it can, with its dumps suppressed:
//   1. the simulation alone: virtual seconds per CPU second;
//   2. with a frame composed (the shown form, at the script's display size)
//      every 1/60 s of virtual time, as the window would: virtual seconds per
//      CPU second again, the median and 95th-percentile compose time per
//      frame, and, in the same run (every eighth frame), the time of a plain
//      copy of a frame of that size, for scale.
// CPU time is the whole process's (both the driver's and the program's
// threads); per-frame times are wall-clock on the program's thread.
// --compose-seconds limits the second run to the script's first S virtual
// seconds (the frames of an hour take a while). A script may state its goal
// for the first figure in a comment: "# goal: 2000".
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "battle/program.h"
#include "runtime/drawing/compose.h"
#include "runtime/forms/form.h"
#include "replay/runner.h"
#include "recording/script.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::size_t kCopyEvery = 8;

double cpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(index, values.size() - 1)];
}

// The script cut off after its first `ms` of virtual time: the commands up to
// the one that reaches it, that one shortened to fit.
recording::Script firstPart(const recording::Script& script, std::int64_t ms) {
  std::int64_t t = 0;
  std::size_t n = 0;
  std::optional<recording::Command> last;
  while (n < script.commands.size() && t < ms) {
    const recording::Command& c = script.commands[n++];
    if (const auto* w = std::get_if<recording::Wait>(&c)) {
      if (t + w->ms > ms) last = recording::Wait{ms - t};
      t = std::min(t + w->ms, ms);
    } else if (const auto* r = std::get_if<recording::Repeat>(&c)) {
      std::int64_t fit = r->ms == 0 ? r->count : std::min(r->count, (ms - t) / r->ms + 1);
      if (fit < r->count) last = recording::Repeat{r->keyCode, fit, r->ms};
      t += (fit - 1) * r->ms;
    }
  }
  recording::Script out = script;
  out.commands.resize(n);
  if (last) out.commands.back() = *last;
  out.totalMs = t;
  return out;
}

std::optional<double> goalOf(const std::string& text) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("# goal:", 0) == 0) return std::atof(line.c_str() + 7);
  return std::nullopt;
}

struct Timed {
  double virtualSeconds = 0, cpu = 0;
  double rate() const { return cpu > 0 ? virtualSeconds / cpu : 0; }
};

Timed simulate(const recording::Script& script, const replay::RunOptions& options) {
  std::ostringstream sink;
  double start = cpuSeconds();
  rt::HeadlessOutcome result = replay::runScript(script, korvanth::runGame, sink, options);
  Timed t;
  t.cpu = cpuSeconds() - start;
  t.virtualSeconds = static_cast<double>(result.finalMs) / 1000.0;
  return t;
}

bool benchScript(const std::string& path, double composeSeconds) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::cerr << "korvanth-replay-bench: cannot read " << path << '\n';
    return false;
  }
  std::ostringstream text;
  text << file.rdbuf();
  recording::ParseResult parsed = recording::parseScript(text.str(), {korvanth::kClickTargets, korvanth::kStateForms});
  if (!parsed.ok) {
    std::cerr << path << ": " << parsed.error.text() << '\n';
    return false;
  }
  const recording::Script& script = parsed.script;
  const int w = script.width, h = script.height;

  replay::RunOptions plain;
  plain.printDumps = false;
  Timed alone = simulate(script, plain);

  // The same run with the window's frames.
  rt::FrameBuffer frame, copy;
  copy.resize(w, h);
  std::vector<double> composeMs, copyMs;
  replay::RunOptions framed = plain;
  framed.onFrame = [&](rt::App& app) {
    const rt::Form* form = app.activeForm();
    if (form == nullptr) return;
    auto t0 = Clock::now();
    rt::composeForm(*form, frame);
    auto t1 = Clock::now();
    composeMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    // The copy is timed on every eighth frame, so that it adds little to
    // the CPU time of the run it is measured in.
    if (composeMs.size() % kCopyEvery == 1) {
      std::memcpy(copy.pixels.data(), frame.pixels.data(),
                  std::min(copy.pixels.size(), frame.pixels.size()) * sizeof(std::uint32_t));
      auto t2 = Clock::now();
      copyMs.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
    }
  };
  recording::Script composed = script;
  if (composeSeconds > 0) composed = firstPart(script, static_cast<std::int64_t>(composeSeconds * 1000));
  Timed withFrames = simulate(composed, framed);
  volatile std::uint32_t keep = copy.pixels.empty() ? 0 : copy.pixels[copy.pixels.size() / 2];
  (void)keep;

  double composeMedian = percentile(composeMs, 0.5), copyMedian = percentile(copyMs, 0.5);
  std::printf("%s (%d x %d, %.1f virtual s)\n", path.c_str(), w, h, alone.virtualSeconds);
  std::printf("  simulation alone:           %8.1f virtual s per CPU s (%.3f CPU s)\n", alone.rate(), alone.cpu);
  std::printf("  with a frame every 1/60 s:  %8.1f virtual s per CPU s (%.3f CPU s, %zu frames over %.1f virtual s)\n",
              withFrames.rate(), withFrames.cpu, composeMs.size(), withFrames.virtualSeconds);
  std::printf("  compose per frame:          median %.3f ms, 95th percentile %.3f ms\n", composeMedian,
              percentile(composeMs, 0.95));
  std::printf("  plain copy of a frame:      median %.4f ms (%zu copies); compose / copy = %.1f\n", copyMedian,
              copyMs.size(), copyMedian > 0 ? composeMedian / copyMedian : 0.0);
  if (auto goal = goalOf(text.str()))
    std::printf("  goal:                       >= %.0f virtual s per CPU s alone: %s\n", *goal,
                alone.rate() >= *goal ? "met" : "NOT met");
  std::fflush(stdout);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  double composeSeconds = 0;
  std::vector<std::string> scripts;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--compose-seconds" && i + 1 < argc) {
      composeSeconds = std::atof(argv[++i]);
    } else if (arg.rfind("--", 0) == 0) {
      std::cerr << "usage: korvanth-replay-bench [--compose-seconds S] [SCRIPT...]\n";
      return 2;
    } else {
      scripts.push_back(arg);
    }
  }
  if (scripts.empty()) {
    scripts.push_back(KORVANTH_BENCH_SCRIPTS "/battle.replay");
    scripts.push_back(KORVANTH_BENCH_SCRIPTS "/soak.replay");
  }
  bool ok = true;
  for (const std::string& s : scripts) {
    try {
      ok = benchScript(s, composeSeconds) && ok;
    } catch (const std::exception& e) {
      std::cerr << s << ": the program failed: " << e.what() << '\n';
      ok = false;
    }
  }
  return ok ? 0 : 1;
}
