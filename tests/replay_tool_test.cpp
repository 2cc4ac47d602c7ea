// The replay tool on scripts that ask for much at one instant: keys held
// with no time between them re-arm the battle's timers over and over, and
// the timer queue must still hold one entry per running timer (judged on
// the queue's length, not on time or memory).
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "battle/program.h"
#include "runtime/forms/app.h"
#include "tests/support/invariants.h"
#include "replay/runner.h"
#include "recording/script.h"
#include "tests/support/game_names.h"

namespace {

TEST(ReplayTool, KeysHeldAtOneInstantKeepOneQueueEntryPerRunningTimer) {
  struct Case {
    const char* what;
    const char* script;
  } cases[] = {
      // Space re-arms the shot timer with every key.
      {"a million Spaces", "click frmIntro\nrepeat 32 1000000 0\nwait 1\n"},
      // Enter and Escape stop and start the stars, the formation and more.
      {"hyperspace on and off", "click frmIntro\nrepeat 13 200001 0\nwait 1\n"},
      {"pause and resume", "click frmIntro\nwait 50\nrepeat 32 1 0\nrepeat 27 200001 0\nwait 1\n"},
  };
  for (const Case& c : cases) {
    recording::ParseResult parsed = recording::parseScript(c.script, testsupport::kGameNames);
    ASSERT_TRUE(parsed.ok) << parsed.error.text();
    std::string broken;
    std::size_t mostQueued = 0;
    replay::RunOptions options;
    options.printDumps = false;
    options.framesPerSecond = 1000;  // a look after every millisecond
    options.onFrame = [&](rt::App& app) {
      if (broken.empty()) broken = korvanth::schedulerInvariantViolation(app);
      mostQueued = std::max(mostQueued, app.scheduler().queued());
    };
    std::ostringstream ignored;
    rt::HeadlessOutcome result = replay::runScript(parsed.script, korvanth::runGame, ignored, options);
    EXPECT_FALSE(result.ended) << c.what;
    EXPECT_EQ(broken, "") << c.what;
    EXPECT_LT(mostQueued, 100u) << c.what;
  }
}

}  // namespace
