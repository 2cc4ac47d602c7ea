// One hour of virtual battle with random input (the benchmark's soak script:
// arrows to every edge, Space held, hyperspace most of the time, pauses),
// every invariant checked once a virtual second, the layout never changing
// and memory flat. The test command also runs it under the sanitizers.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "battle/frm_battle.h"
#include "battle/program.h"
#include "runtime/forms/app.h"
#include "tests/support/invariants.h"
#include "replay/runner.h"
#include "recording/script.h"
#include "tests/support/game_names.h"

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

std::string soakScript() {
  std::ifstream in(std::string(KORVANTH_SOURCE_DIR) + "/bench/scripts/soak.replay");
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(Soak, AnHourOfBattleKeepsEveryInvariant) {
  std::string text = soakScript();
  ASSERT_FALSE(text.empty()) << "bench/scripts/soak.replay is missing";
  recording::ParseResult parsed = recording::parseScript(text, testsupport::kGameNames);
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
  rt::HeadlessOutcome result = replay::runScript(parsed.script, korvanth::runGame, ignored, options);

  EXPECT_FALSE(result.ended);
  EXPECT_GE(checks, 3500);
  EXPECT_TRUE(failures.empty()) << failures.front();
  // The script really went through hyperspace and pauses.
  EXPECT_GT(hyperspaceChecks, checks / 4);
  EXPECT_GT(pausedChecks, 0);
  // One queue entry per running timer, at most the battle's 132.
  EXPECT_LE(mostQueued, 132u);
  if (!KORVANTH_SANITIZED) {
    EXPECT_LT(residentAtEnd - residentAtFiveMinutes, 4 * 1024) << "resident memory grew";
  }
  RecordProperty("checks", checks);
  RecordProperty("shipGoneChecks", shipGoneChecks);
}

// The first three minutes of the soak on the usual screens and the largest
// logical display: stars, dots and positions stay within their margins.
class Displays : public testing::TestWithParam<std::pair<int, int>> {};

TEST_P(Displays, ThreeMinutesOfBattleStayWithinTheScreensMargins) {
  recording::ParseResult parsed = recording::parseScript(soakScript(), testsupport::kGameNames);
  ASSERT_TRUE(parsed.ok) << parsed.error.text();
  recording::Script script = parsed.script;
  script.width = GetParam().first;
  script.height = GetParam().second;
  // Keep the commands of the first three minutes.
  std::int64_t t = 0;
  std::size_t keep = 0;
  for (; keep < script.commands.size() && t < 180 * 1000; ++keep) {
    if (auto* w = std::get_if<recording::Wait>(&script.commands[keep])) t += w->ms;
    if (auto* r = std::get_if<recording::Repeat>(&script.commands[keep])) t += (r->count - 1) * r->ms;
  }
  script.commands.resize(keep);
  script.totalMs = t;

  std::string failure;
  int checks = 0;
  replay::RunOptions options;
  options.printDumps = false;
  options.framesPerSecond = 4;
  options.onFrame = [&](rt::App& app) {
    auto* b = static_cast<const korvanth::FrmBattle*>(app.findForm("frmBattle"));
    if (!b || b->MaxEnergy == 0) return;
    ++checks;
    if (failure.empty()) failure = korvanth::battleInvariantViolation(*b);
  };
  std::ostringstream ignored;
  replay::runScript(script, korvanth::runGame, ignored, options);
  EXPECT_GT(checks, 600);
  EXPECT_EQ(failure, "");
}

INSTANTIATE_TEST_SUITE_P(Soak, Displays,
                         testing::Values(std::pair{800, 600}, std::pair{960, 540}, std::pair{1366, 768},
                                         std::pair{2184, 2176}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
