// The program's command line, and a game recorded and shown again: what the
// recorder writes (checked by running it headless), and the inputs a
// recording feeds the window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/command_line.h"
#include "recording/script_feed.h"
#include "recording/script_recorder.h"
#include "battle/program.h"
#include "tests/support/headless_session.h"
#include "replay/runner.h"
#include "recording/script.h"

namespace {

using korvanth::CommandLine;

TEST(CommandLine, ActionsFilesAndMistakes) {
  struct Case {
    std::vector<const char*> args;
    CommandLine::Action action;
    std::string file;
    bool force;
    std::string error;  // empty: accepted
  };
  const Case cases[] = {
      {{}, CommandLine::Game, "", false, ""},
      {{"--record", "game.replay"}, CommandLine::Record, "game.replay", false, ""},
      {{"--force", "--record", "g"}, CommandLine::Record, "g", true, ""},
      {{"--play", "game.replay"}, CommandLine::Play, "game.replay", false, ""},
      {{"--help"}, CommandLine::Help, "", false, ""},
      {{"--record", "x", "--help"}, CommandLine::Help, "x", false, ""},
      {{"--version"}, CommandLine::Version, "", false, ""},
      {{"--record"}, CommandLine::Game, "", false, "--record needs a FILE"},
      {{"--play", ""}, CommandLine::Game, "", false, "--play needs a FILE"},
      {{"--fullscreen"}, CommandLine::Game, "", false, "unknown option '--fullscreen' (see --help)"},
      {{"game.replay"}, CommandLine::Game, "", false, "unexpected argument 'game.replay' (see --help)"},
      {{"--record", "a", "--play", "b"}, CommandLine::Game, "", false, "--record and --play cannot be used together"},
      {{"--force"}, CommandLine::Game, "", false, "--force goes with --record"},
  };
  for (const Case& c : cases) {
    std::vector<const char*> argv{"korvanth"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    CommandLine parsed;
    std::string error;
    const bool ok = korvanth::parseCommandLine(static_cast<int>(argv.size()), argv.data(), parsed, error);
    SCOPED_TRACE(argv.size() > 1 ? argv[1] : "(none)");
    EXPECT_EQ(ok, c.error.empty());
    EXPECT_EQ(error, c.error);
    if (!ok) continue;
    EXPECT_EQ(parsed.action, c.action);
    EXPECT_EQ(parsed.file, c.file);
    EXPECT_EQ(parsed.force, c.force);
  }
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class Recording : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("korvanth_recording_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    path_ = (dir_ / "game.replay").string();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
  std::string path_;
};

// What the window would note for a short game, then the script run headless.
TEST_F(Recording, TheScriptReplaysToTheFinalStateTheGameWrote) {
  recording::ScriptRecorder recorder;
  std::string error;
  ASSERT_TRUE(recorder.open(path_, false, error)) << error;
  std::string finalState;
  {
    testsupport::HeadlessSession s(960, 540, korvanth::runGame);
    recorder.start(960, 540);
    s.wait(700);
    s.onProgram([&] { recorder.click(s.app().now(), "frmIntro"); });
    s.click("frmIntro");
    for (int i = 0; i < 5; ++i) {
      s.wait(45);
      s.onProgram([&] { recorder.key(s.app().now(), 32); });
      s.key(32);
    }
    s.onProgram([&] { recorder.click(s.app().now(), "frmBattle"); });  // reached nothing a script can name
    s.wait(333);
    s.onProgram([&] { recorder.closing(s.app()); });  // the window closed here
  }
  ASSERT_TRUE(recorder.ok()) << recorder.error();
  EXPECT_EQ(readFile(path_),
            "display 960 540\nwait 700\nclick frmIntro\nwait 45\nkey 32\nwait 45\nkey 32\nwait 45\nkey 32\n"
            "wait 45\nkey 32\nwait 45\nkey 32\nwait 333\ndump\n");
  recording::ParseResult script = recording::parseScript(readFile(path_));
  ASSERT_TRUE(script.ok) << script.error.text();
  std::ostringstream out;
  replay::runScript(script.script, korvanth::runGame, out);
  EXPECT_EQ(out.str(), readFile(path_ + ".final.json"));
}

TEST_F(Recording, TheEndOfTheProgramIsTheFinalLine) {
  recording::ScriptRecorder recorder;
  std::string error;
  ASSERT_TRUE(recorder.open(path_, false, error)) << error;
  recorder.start(800, 600);
  recorder.click(0, "frmIntro");
  recorder.key(250, 27);
  recorder.click(900, "cmdExit");
  recorder.ended(900);
  EXPECT_EQ(readFile(path_), "display 800 600\nclick frmIntro\nwait 250\nkey 27\nwait 650\nclick cmdExit\ndump\n");
  EXPECT_EQ(readFile(path_ + ".final.json"), "{\"t\":900,\"ended\":true}\n");
  recording::ParseResult script = recording::parseScript(readFile(path_));
  ASSERT_TRUE(script.ok);
  std::ostringstream out;
  replay::runScript(script.script, korvanth::runGame, out);
  EXPECT_EQ(out.str(), readFile(path_ + ".final.json"));
}

TEST_F(Recording, AnExistingFileIsReplacedOnlyWhenAskedAndAnUnusedRecordingLeavesNothing) {
  std::ofstream(path_) << "keep me\n";
  std::string error;
  {
    recording::ScriptRecorder recorder;
    EXPECT_FALSE(recorder.open(path_, false, error));
    EXPECT_EQ(error, path_ + ": exists (--force replaces it)");
    EXPECT_EQ(readFile(path_), "keep me\n");
    EXPECT_FALSE(std::filesystem::exists(path_ + ".final.json"));
  }
  {
    recording::ScriptRecorder recorder;
    EXPECT_TRUE(recorder.open(path_, true, error)) << error;
    recorder.discardIfUnused();  // no window opened
    EXPECT_FALSE(std::filesystem::exists(path_));
    EXPECT_FALSE(std::filesystem::exists(path_ + ".final.json"));
  }
  recording::ScriptRecorder recorder;
  EXPECT_FALSE(recorder.open((dir_ / "no" / "such" / "dir").string(), false, error));
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
}

TEST(ScriptFeed, GivesTheKeysAndClicksAtTheirTimesAndEndsAfterTheLastWait) {
  recording::ParseResult parsed =
      recording::parseScript("display 640 480\nwait 100\nclick lblTitle\nrepeat 38 3 20\ndump\nwait 5\nkey 13\nwait 70\n");
  ASSERT_TRUE(parsed.ok);
  recording::ScriptFeed feed(parsed.script);
  std::vector<std::string> seen;
  rt::TimedInput in;
  while (feed.peek(in)) {
    seen.push_back(std::to_string(in.at) + (in.kind == rt::TimedInput::Key ? " key " + std::to_string(in.keyCode)
                                                                          : " click " + in.target));
    feed.pop();
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"100 click lblTitle", "100 key 38", "120 key 38", "140 key 38",
                                            "145 key 13"}));
  EXPECT_EQ(feed.endsAt(), 215);
}

}  // namespace
