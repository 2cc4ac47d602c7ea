// A calm game: the same game as ever (every random draw, every state and
// every frame of the battle the same), with the intro's title drawn held for
// 400 ms at a time; and a recording's calm line.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "battle/program.h"
#include "intro/frm_intro.h"
#include "recording/script.h"
#include "recording/script_writer.h"
#include "recording/state_line.h"
#include "replay/runner.h"
#include "runtime/drawing/compose.h"
#include "runtime/forms/key_codes.h"
#include "tests/support/game_names.h"
#include "tests/support/headless_session.h"

namespace {

rt::FrameBuffer frameOf(testsupport::HeadlessSession& s) {
  rt::FrameBuffer frame;
  rt::composeForm(*s.app().activeForm(), frame);
  return frame;
}

TEST(CalmGame, HoldsTheTitlesLookFor400MsAndChangesNothingElse) {
  testsupport::HeadlessSession normal(640, 360, korvanth::runGame);
  testsupport::HeadlessSession calm(640, 360, korvanth::runCalmGame);
  auto title = [&]() -> const rt::Label& {
    return static_cast<korvanth::FrmIntro*>(calm.app().findForm("frmIntro"))->lblTitle;
  };
  // At the start, the title as laid out: red at its design size.
  ASSERT_TRUE(title().shown.has_value());
  rt::Label::Look held = *title().shown;
  EXPECT_EQ(held.foreColor, title().ForeColor);
  EXPECT_EQ(held.font.size, title().fontSize());
  // Far enough for the title to span the screen and swell by the second rule.
  for (int t = 100; t <= 12000; t += 100) {
    SCOPED_TRACE(t);
    normal.wait(100);
    calm.wait(100);
    ASSERT_EQ(recording::stateLine(calm.app(), testsupport::kGameNames), recording::stateLine(normal.app(), testsupport::kGameNames));
    ASSERT_TRUE(title().shown.has_value());
    const rt::Label::Look& look = *title().shown;
    if (t % 400 == 0) {
      // A new look, the title as it stands: the same frame as the game's.
      EXPECT_EQ(look.foreColor, title().ForeColor);
      EXPECT_EQ(look.font.size, title().fontSize());
      EXPECT_EQ(look.width, title().Width);
      EXPECT_EQ(look.height, title().Height);
      ASSERT_EQ(frameOf(calm).pixels, frameOf(normal).pixels);
      held = look;
    } else {
      EXPECT_EQ(look.foreColor, held.foreColor);
      EXPECT_EQ(look.font.size, held.font.size);
      EXPECT_EQ(look.width, held.width);
    }
  }
  EXPECT_GT(held.width, 640 * 15) << "the title never grew past the screen's width";

  // The battle, hyperspace and the shields' rings are drawn as ever.
  for (auto* s : {&normal, &calm}) {
    s->click("frmIntro");
    s->wait(400);
    s->key(rt::keys::kEnter);
    s->wait(300);
  }
  EXPECT_EQ(recording::stateLine(calm.app(), testsupport::kGameNames), recording::stateLine(normal.app(), testsupport::kGameNames));
  EXPECT_EQ(frameOf(calm).pixels, frameOf(normal).pixels);
}

TEST(CalmScript, TheCalmLineGoesBeforeTheCommandsThatDriveTheGame) {
  struct Case {
    const char* text;
    bool calm;
    const char* error;  // empty: accepted
  } cases[] = {
      {"display 640 360\ncalm\nwait 5\n", true, ""},
      {"calm\ndisplay 640 360\n", true, ""},
      {"calm  # shown calm\r\ncalm\n", true, ""},
      {"display 640 360\nwait 5\n", false, ""},
      {"wait 5\ncalm\n", false, "line 2: calm must come before any other command but display"},
      {"calm now\n", false, "line 1: calm takes 0 arguments (calm), got 1"},
      {"calm\ndisplay 640 360\ndisplay 640 360\n", false, "line 3: display must come before any other command"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const recording::ParseResult r = recording::parseScript(c.text, testsupport::kGameNames);
    EXPECT_EQ(r.ok ? "" : r.error.text(), c.error);
    EXPECT_EQ(r.script.calm, c.calm);
  }
}

TEST(CalmScript, ACalmGameIsRecordedWithItsLineAndReplaysCalmToTheSameState) {
  recording::MemorySink sink;
  recording::ScriptWriter writer(sink, testsupport::kGameNames);
  writer.setCalm(true);
  {
    testsupport::HeadlessSession s(640, 360, korvanth::runCalmGame);
    writer.start(640, 360);
    s.wait(300);
    s.onProgram([&] { writer.click(s.app().now(), "lblTitle"); });
    s.click("lblTitle");
    s.wait(50);
    s.onProgram([&] { writer.key(s.app().now(), rt::keys::kSpace); });
    s.key(rt::keys::kSpace);
    s.wait(100);
    s.onProgram([&] { writer.closing(s.app()); });
  }
  EXPECT_EQ(sink.script, "display 640 360\ncalm\nwait 300\nclick lblTitle\nwait 50\nkey 32\nwait 100\ndump\n");
  const recording::ParseResult script = recording::parseScript(sink.script, testsupport::kGameNames);
  ASSERT_TRUE(script.ok) << script.error.text();
  EXPECT_TRUE(script.script.calm);
  std::ostringstream calm, normal;
  replay::runScript(script.script, korvanth::runCalmGame, calm);
  replay::runScript(script.script, korvanth::runGame, normal);
  EXPECT_EQ(calm.str(), sink.finalState);
  EXPECT_EQ(normal.str(), sink.finalState);
}

}  // namespace
