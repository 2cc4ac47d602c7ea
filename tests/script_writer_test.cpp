// The recorder writing a game as a script into a sink in memory: its lines,
// its final state (checked by replaying it headless), and where it stops.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <sstream>
#include <string>

#include "battle/program.h"
#include "recording/script.h"
#include "recording/script_writer.h"
#include "replay/runner.h"
#include "runtime/forms/key_codes.h"
#include "tests/support/game_names.h"
#include "tests/support/headless_session.h"

namespace {

// The script's lines, their order and the final state, with no file: what
// a recording kept in memory holds, and the final state its replay ends on.
TEST(ScriptWriter, WritesTheScriptAndItsFinalStateIntoAMemorySink) {
  recording::MemorySink sink;
  recording::ScriptWriter writer(sink, testsupport::kGameNames);
  {
    testsupport::HeadlessSession s(640, 480, korvanth::runGame);
    writer.start(640, 480);
    s.wait(300);
    s.onProgram([&] { writer.click(s.app().now(), "lblTitle"); });
    s.click("lblTitle");
    s.onProgram([&] { writer.click(s.app().now(), "nothing a script names"); });
    s.wait(20);
    s.onProgram([&] { writer.key(s.app().now(), rt::keys::kRight); });
    s.key(rt::keys::kRight);
    s.onProgram([&] { writer.key(s.app().now(), rt::keys::kSpace); });  // the same instant: no wait between
    s.key(rt::keys::kSpace);
    s.wait(81);
    EXPECT_FALSE(sink.finished);
    s.onProgram([&] { writer.closing(s.app()); });
  }
  EXPECT_EQ(sink.script, "display 640 480\nwait 300\nclick lblTitle\nwait 20\nkey 39\nkey 32\nwait 81\ndump\n");
  ASSERT_TRUE(sink.finished);
  recording::ParseResult script = recording::parseScript(sink.script, testsupport::kGameNames);
  ASSERT_TRUE(script.ok) << script.error.text();
  std::ostringstream out;
  replay::runScript(script.script, korvanth::runGame, out);
  EXPECT_EQ(out.str(), sink.finalState);
}

// A game left open past the longest time a script may wait, or flooded
// past what a script may send at one instant, is recorded up to there: the
// script stops with a reason, no final state follows, and what it holds
// replays.
TEST(ScriptWriter, StopsBeforeAnythingAScriptCannotHold) {
  {
    recording::MemorySink sink;
    recording::ScriptWriter writer(sink, testsupport::kGameNames);
    writer.start(800, 600);
    writer.click(10, "frmIntro");
    writer.key(recording::kMaxScriptMs, rt::keys::kSpace);
    writer.key(recording::kMaxScriptMs + 1, rt::keys::kSpace);
    writer.key(recording::kMaxScriptMs + 2, rt::keys::kSpace);
    writer.ended(recording::kMaxScriptMs + 2);
    EXPECT_EQ(sink.script, "display 800 600\nwait 10\nclick frmIntro\nwait 999999990\nkey 32\n");
    EXPECT_FALSE(sink.finished);
    EXPECT_NE(sink.stopped.find("the longest a recording holds"), std::string::npos) << sink.stopped;
    EXPECT_TRUE(recording::parseScript(sink.script, testsupport::kGameNames).ok);
  }
  // (Ten million lines, counted rather than kept.)
  struct Counter : recording::ScriptSink {
    void line(const std::string& text) override { ++lines[text]; }
    void finish(const std::string&) override { finished = true; }
    void stop(const std::string& why) override { stopped = why; }
    std::map<std::string, std::int64_t> lines;
    bool finished = false;
    std::string stopped;
  } sink;
  recording::ScriptWriter writer(sink, testsupport::kGameNames);
  writer.start(800, 600);
  writer.key(5, rt::keys::kSpace);
  for (std::int64_t i = 0; i < recording::kMaxInputsAtOnce + 10; ++i) writer.key(7, rt::keys::kEnter);
  writer.key(8, rt::keys::kSpace);
  writer.ended(8);
  EXPECT_NE(sink.stopped.find("at one instant"), std::string::npos) << sink.stopped;
  EXPECT_FALSE(sink.finished);
  EXPECT_EQ(sink.lines, (std::map<std::string, std::int64_t>{{"display 800 600\n", 1},
                                                             {"wait 5\n", 1},
                                                             {"key 32\n", 1},
                                                             {"wait 2\n", 1},
                                                             {"key 13\n", recording::kMaxInputsAtOnce}}));
}

}  // namespace
