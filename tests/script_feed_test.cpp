// A recording fed to the window: its keys and clicks at their times.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recording/script.h"
#include "recording/script_feed.h"
#include "runtime/forms/key_codes.h"
#include "tests/support/game_names.h"

namespace {

TEST(ScriptFeed, GivesTheKeysAndClicksAtTheirTimesAndEndsAfterTheLastWait) {
  // The repeat line gives three Up keys 20 apart from 100, and the clock stays at the last one:
  // wait 5 then puts Enter at 140 + 5 = 145, and wait 70 ends the feed at 215.
  recording::ParseResult parsed =
      recording::parseScript("display 640 480\nwait 100\nclick lblTitle\nrepeat " + std::to_string(rt::keys::kUp) +
                                 " 3 20\ndump\nwait 5\nkey " + std::to_string(rt::keys::kEnter) + "\nwait 70\n",
                             testsupport::kGameNames);
  ASSERT_TRUE(parsed.ok);
  recording::ScriptFeed feed(parsed.script);
  std::vector<std::string> seen;
  rt::TimedInput in;
  // peek fills in the next input and pop moves past it, so each input is read once; the dump line
  // yields no entry here.
  while (feed.peek(in)) {
    seen.push_back(std::to_string(in.at) + (in.kind == rt::TimedInput::Key ? " key " + std::to_string(in.keyCode)
                                                                          : " click " + in.target));
    feed.pop();
  }
  const std::string up = " key " + std::to_string(rt::keys::kUp), enter = " key " + std::to_string(rt::keys::kEnter);
  EXPECT_EQ(seen, (std::vector<std::string>{"100 click lblTitle", "100" + up, "120" + up, "140" + up, "145" + enter}));
  // The end counts the wait after the last key, not only the last input's time.
  EXPECT_EQ(feed.endsAt(), 215);
}

}  // namespace
