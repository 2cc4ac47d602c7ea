// One hour of virtual battle with random input (the benchmark's soak script:
// arrows to every edge, Space held, hyperspace most of the time, pauses),
// every invariant checked once a virtual second, the layout never changing
// and memory flat. The test command also runs it under the sanitizers.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "battle/frm_battle.h"
#include "battle/program.h"
#include "runtime/app.h"
#include "support/invariants.h"
#include "tools/replay/runner.h"
#include "tools/replay/script.h"

#if defined(__SANITIZE_ADDRESS__)
#define KORVANTH_SANITIZED 1
#else
#define KORVANTH_SANITIZED 0
#endif

namespace {

long residentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

TEST(Soak, AnHourOfBattleKeepsEveryInvariant) {
  std::ifstream in(std::string(KORVANTH_SOURCE_DIR) + "/bench/scripts/soak.replay");
  ASSERT_TRUE(in) << "bench/scripts/soak.replay is missing";
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  replay::ParseResult parsed = replay::parseScript(text);
  ASSERT_TRUE(parsed.ok) << parsed.error.text();
  ASSERT_GE(parsed.script.totalMs, 3600 * 1000);

  std::vector<const rt::Control*> layout;
  std::vector<std::string> failures;
  std::size_t mostQueued = 0;
  long residentAtFiveMinutes = 0, residentAtEnd = 0;
  int checks = 0, hyperspaceChecks = 0, pausedChecks = 0, shipGoneChecks = 0;

  replay::RunOptions options;
  options.printDumps = false;
  options.framesPerSecond = 1;
  options.onFrame = [&](rt::App& app) {
    auto* b = static_cast<const korvanth::FrmBattle*>(app.findForm("frmBattle"));
    if (!b || b->MaxEnergy == 0) return;  // still in the intro
    ++checks;
    if (b->HyperOn == 1) ++hyperspaceChecks;
    if (b->fraPause.Visible) ++pausedChecks;
    if (!b->imgShip.Visible) ++shipGoneChecks;
    std::string v = korvanth::battleInvariantViolation(*b);
    if (!v.empty() && failures.size() < 5) failures.push_back("t=" + std::to_string(app.now()) + ": " + v);
    std::vector<const rt::Control*> now(b->controls().begin(), b->controls().end());
    if (layout.empty()) layout = now;
    if (now != layout && failures.size() < 5) failures.push_back("the layout changed");
    mostQueued = std::max(mostQueued, app.scheduler().queued());
    if (app.now() >= 5 * 60 * 1000 && residentAtFiveMinutes == 0) residentAtFiveMinutes = residentKb();
    residentAtEnd = residentKb();
  };
  std::ostringstream ignored;
  replay::RunResult result = replay::runScript(parsed.script, korvanth::runGame, ignored, options);

  EXPECT_FALSE(result.ended);
  EXPECT_GE(checks, 3500);
  EXPECT_TRUE(failures.empty()) << failures.front();
  // The script really went through hyperspace and pauses.
  EXPECT_GT(hyperspaceChecks, checks / 4);
  EXPECT_GT(pausedChecks, 0);
  // Stale entries of re-armed timers leave the queue as they come due.
  EXPECT_LT(mostQueued, 1000u);
  if (!KORVANTH_SANITIZED) {
    EXPECT_LT(residentAtEnd - residentAtFiveMinutes, 4 * 1024) << "resident memory grew";
  }
  RecordProperty("checks", checks);
  RecordProperty("shipGoneChecks", shipGoneChecks);
}

}  // namespace
