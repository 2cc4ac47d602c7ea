// The replay tool: the runner against a small stand-in program (timing of
// repeats, the end of the program, frames, dump lines), the checking of dump
// lines, and the game's recorded replays in tests/replays/, each X.replay run
// in-process and checked line by line against X.expected.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "battle/program.h"
#include "runtime/dump/dump.h"
#include "runtime/forms/form.h"
#include "runtime/forms/key_codes.h"
#include "tests/support/headless_session.h"
#include "tests/support/expected.h"
#include "replay/runner.h"
#include "recording/script.h"
#include "tests/support/game_names.h"

namespace {

using namespace replay;
using namespace recording;
using namespace replaytest;
using namespace rt::keys;

// A key code as a script writes it.
std::string vk(rt::Integer code) { return std::to_string(code); }

// ---- A stand-in program with the game's shape: frmBattle's Load shows
// frmIntro modally, a click on the intro unloads it, cmdExit ends. ----

struct Log {
  std::vector<std::pair<std::int64_t, int>> keys;  // (time, key code)
  std::vector<std::int64_t> frames;
};

class StandInIntro : public rt::Form {
 public:
  explicit StandInIntro(rt::App& app) : Form(app, "frmIntro") { created(); }
  void Click() override { Unload(); }
  // Unlike the game's intro, Enter closes this one: a key that ends the
  // modal wait in the middle of a repeat.
  void KeyDown(rt::Integer keyCode, rt::Integer) override {
    if (keyCode == kEnter) Unload();
  }
};

class StandInBattle : public rt::Form, public rt::DumpsVariables {
 public:
  StandInBattle(rt::App& app, Log& log) : Form(app, "frmBattle"), log_(log) {
    cmdExit.onClick = [this] { this->app().End(); };
    tmrTick.onTimer = [this] { ++Ticks; };
    KeyPreview = true;
    created();
  }
  void Load() override {
    StandInIntro intro(app());
    intro.Show(true);
    Started = -1;
  }
  void KeyDown(rt::Integer keyCode, rt::Integer) override {
    log_.keys.emplace_back(app().now(), keyCode);
    if (keyCode == 'Q') app().End();  // Q quits the stand-in, to end it mid-repeat
  }
  void writeVariables(rt::Json& j) const override {
    j.beginObject().key("Ticks").value(Ticks).key("Started").value(Started).endObject();
  }

  rt::Integer Ticks = 0, Started = 0;
  rt::CommandButton cmdExit{*this, "cmdExit"};
  rt::Timer tmrTick{*this, "tmrTick", rt::DesignInterval{100}};

 private:
  Log& log_;
};

Script parsed(const std::string& text) {
  ParseResult r = parseScript(text, testsupport::kGameNames);
  EXPECT_TRUE(r.ok) << r.error.text();
  return r.script;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') out.push_back(line);
  return out;
}

struct StandInRun {
  Log log;
  rt::HeadlessOutcome result;
  std::vector<std::string> printed;
};

StandInRun runStandIn(const std::string& script, RunOptions options = {}) {
  StandInRun run;
  std::ostringstream out;
  run.result = runScript(parsed(script), [&run](rt::App& app) {
    StandInBattle battle(app, run.log);
    battle.Show();
    app.runUntil([] { return false; });
  }, out, options);
  run.printed = lines(out.str());
  return run;
}

void expectLines(const std::vector<std::string>& printed, const std::vector<std::string>& expected) {
  ASSERT_EQ(printed.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(compareLine(expected[i], printed[i]), "") << "line " << i + 1 << ": " << printed[i];
}

TEST(ReplayRunner, DumpsShowWhichFormIsUpAndDropTheIntroOnceItIsGone) {
  StandInRun run = runStandIn("display 100 50\ndump\nwait 250\nclick frmIntro\ndump\n");
  EXPECT_FALSE(run.result.ended);
  EXPECT_EQ(run.result.finalMs, 250);
  expectLines(run.printed,
              {R"({"t":0,"check":{"shown":"frmIntro","intro.timers":{},"battle.vars":{"Ticks":0,"Started":0},
                   "battle.timers.tmrTick":100,"battle.controls.cmdExit.Visible":-1}})",
               R"({"t":250,"check":{"shown":"frmBattle","intro":null,"battle.vars.Ticks":2,
                   "battle.vars.Started":-1,"battle.surface":{"DrawWidth":1,"dots":0,"hash":"cbf29ce484222325"}}})"});
}

TEST(ReplayRunner, RepeatSendsKeysWithWaitsBetweenButNotAfter) {
  StandInRun run = runStandIn("click frmIntro\nwait 5\nrepeat " + vk(kUp) + " 3 50\ndump\nrepeat " + vk(kDown) +
                              " 1 1000\nkey " + vk(kEnter) + "\ndump\n");
  EXPECT_EQ(run.log.keys, (std::vector<std::pair<std::int64_t, int>>{{5, kUp}, {55, kUp}, {105, kUp}, {105, kDown},
                                                                     {105, kEnter}}));
  expectLines(run.printed, {R"({"t":105,"check":{"battle.vars.Ticks":1}})", R"({"t":105,"check":{}})"});
}

TEST(ReplayRunner, KeysOfARepeatReachTheFormShownAfterAnEarlierKeyClosedTheIntro) {
  // The first Enter closes the intro; the battle's Load then finishes and
  // the battle is shown before the next key of the same repeat arrives.
  // The same with frames, which run inside the repeat's waits.
  for (bool frames : {false, true}) {
    RunOptions options;
    std::vector<std::string> shown;
    if (frames)
      options.onFrame = [&shown](rt::App& app) { shown.push_back(app.activeForm()->name()); };
    StandInRun run = runStandIn("repeat " + vk(kEnter) + " 3 10\ndump\n", options);
    EXPECT_EQ(run.log.keys, (std::vector<std::pair<std::int64_t, int>>{{10, kEnter}, {20, kEnter}}));
    expectLines(run.printed, {R"({"t":20,"check":{"shown":"frmBattle","intro":null,"battle.vars.Started":-1}})"});
    if (frames) {
      EXPECT_EQ(shown, (std::vector<std::string>{"frmIntro", "frmBattle"}));  // t = 0 and 16
    }
  }
}

TEST(ReplayRunner, TheEndOfTheProgramStopsTheScript) {
  // The button ends the program: the end line carries the time and nothing
  // after it runs, neither keys nor dumps.
  StandInRun run = runStandIn("click frmIntro\nwait 30\nclick cmdExit\nkey " + vk(kSpace) + "\nwait 1000\ndump\n");
  EXPECT_TRUE(run.result.ended);
  EXPECT_EQ(run.result.finalMs, 30);
  EXPECT_TRUE(run.log.keys.empty());
  expectLines(run.printed, {R"({"t":30,"ended":true})"});

  // An end in the middle of a repeat stops it too (the intro takes no keys).
  StandInRun during =
      runStandIn("repeat " + vk(kSpace) + " 5 10\nclick frmIntro\nwait 7\nrepeat " + vk('Q') + " 5 10\ndump\n");
  EXPECT_TRUE(during.result.ended);
  EXPECT_EQ(during.log.keys, (std::vector<std::pair<std::int64_t, int>>{{47, 'Q'}}));
  expectLines(during.printed, {R"({"t":47,"ended":true})"});
}

TEST(ReplayRunner, ClicksThatCannotReachTheirTargetDoNothing) {
  // cmdExit during the intro (its form is not shown), frmIntro after it is gone.
  StandInRun run = runStandIn("click cmdExit\nclick frmIntro\nclick frmIntro\ndump\n");
  EXPECT_FALSE(run.result.ended);
  expectLines(run.printed, {R"({"t":0,"check":{"shown":"frmBattle","intro":null}})"});
}

TEST(ReplayRunner, FramesFallEverySixtiethOfASecondWithoutChangingTheRun) {
  std::vector<std::int64_t> frames;
  RunOptions options;
  options.printDumps = false;
  options.onFrame = [&frames](rt::App& app) { frames.push_back(app.now()); };
  StandInRun run = runStandIn("click frmIntro\nwait 20\nrepeat " + vk(kSpace) + " 2 80\ndump\n", options);
  EXPECT_EQ(frames, (std::vector<std::int64_t>{0, 16, 33, 50, 66, 83, 100}));
  EXPECT_TRUE(run.printed.empty());
  EXPECT_EQ(run.log.keys, (std::vector<std::pair<std::int64_t, int>>{{20, kSpace}, {100, kSpace}}));
}

// ---- Checking printed lines against expected ones. ----

TEST(ExpectedLines, NumbersCompareAsNumbersAndTheFirstDifferenceIsNamedByPath) {
  const std::string printed =
      R"({"t":1000,"shown":"frmBattle","intro":null,"battle":{"vars":{"Energy":1000,"StarY":[5,7]},)"
      R"("controls":{"imgShip":{"Top":4840,"Picture":"imgUp"},"imgFoeHit":[{"Left":-22.5}]}}})";
  struct Case {
    std::string expected, difference;
    bool prefixOnly = false;  // long values are cut short in messages
  } cases[] = {
      {R"({"t":1000,"check":{"battle.vars.Energy":1000,"battle.controls.imgShip.Top":4840.0,
          "battle.controls.imgFoeHit.0.Left":-2.25e1,"battle.vars.StarY.1":7,"intro":null}})", ""},
      {R"({"t":1000,"check":{"battle.vars.Energy":999}})", "battle.vars.Energy: expected 999, got 1000"},
      {R"({"t":990,"check":{}})", "t: expected 990, got 1000"},
      {R"({"t":1000,"check":{"battle.controls.imgShip.Picture":"imgDown"}})",
       R"(battle.controls.imgShip.Picture: expected "imgDown", got "imgUp")"},
      {R"({"t":1000,"check":{"battle.vars.StarY":[5,7,9]}})", "battle.vars.StarY: expected 3 elements, got 2"},
      {R"({"t":1000,"check":{"battle.vars.StarY.2":9}})", "battle.vars.StarY.2: expected 9, got nothing (no such field)"},
      {R"({"t":1000,"check":{"battle.vars.Shield":3}})", "battle.vars.Shield: expected 3, got nothing (no such field)"},
      {R"({"t":1000,"check":{"intro":{}}})", "intro: expected {}, got null"},
      // A whole line is compared field by field, in any order of members.
      {R"({"shown":"frmBattle","t":1000,"intro":null,"battle":{"vars":{"StarY":[5,7],"Energy":1000},)"
       R"("controls":{"imgFoeHit":[{"Left":-22.5}],"imgShip":{"Picture":"imgUp","Top":4840}}}})", ""},
      {R"({"t":1000,"shown":"frmBattle","intro":null})", R"(battle: expected no such field, got {"vars":{"Energy":1000,)", true},
      {R"({"t":1000,"ended":true})", "ended: expected true, got nothing (no such field)"},
      {R"({"t":1000,"check":)", "the expected line is not JSON: unexpected end at offset 18"},
  };
  for (const Case& c : cases) {
    std::string d = compareLine(c.expected, printed);
    EXPECT_EQ(c.prefixOnly ? d.substr(0, c.difference.size()) : d, c.difference) << c.expected;
  }
}

TEST(ExpectedLines, TheReaderRefusesWhatIsNotJson) {
  std::string error;
  for (const std::string& bad : std::vector<std::string>{"", "{", "[1,]", "{\"a\" 1}", "01x", "1.", "-", "\"open", "tru", "{}{}", "\"\\q\"",
                          std::string(100, '[') + std::string(100, ']')}) {
    EXPECT_FALSE(parseJson(bad, error)) << bad;
  }
  auto v = parseJson(R"( {"a":[true,false,null,-1.5e-3,"x\"\u0041"]} )", error);
  ASSERT_TRUE(v) << error;
  EXPECT_EQ(v->brief(), R"({"a":[true,false,null,-1.5e-3,"x"A"]})");
}

// ---- The game's replays. ----

std::filesystem::path replayDir() { return std::filesystem::path(KORVANTH_SOURCE_DIR) / "tests" / "replays"; }

std::vector<std::string> replayNames() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(replayDir()))
    if (entry.path().extension() == ".replay") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class GameReplay : public testing::TestWithParam<std::string> {};

TEST_P(GameReplay, PrintsTheExpectedLines) {
  const std::string name = GetParam();
  ParseResult script = parseScript(readFile(replayDir() / (name + ".replay")), testsupport::kGameNames);
  ASSERT_TRUE(script.ok) << name << ".replay " << script.error.text();

  // The expected file: one line per printed line; '#' lines are notes.
  std::vector<std::pair<int, std::string>> expected;
  {
    std::istringstream in(readFile(replayDir() / (name + ".expected")));
    int number = 0;
    for (std::string line; std::getline(in, line);) {
      ++number;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty() && line[0] != '#') expected.emplace_back(number, line);
    }
  }
  ASSERT_FALSE(expected.empty()) << name << ".expected has no lines";

  std::ostringstream out;
  runScript(script.script, korvanth::runGame, out);
  std::vector<std::string> printed = lines(out.str());

  for (std::size_t i = 0; i < std::min(printed.size(), expected.size()); ++i) {
    std::string d = compareLine(expected[i].second, printed[i]);
    EXPECT_EQ(d, "") << name << ".replay, printed line " << i + 1 << " (" << name << ".expected line "
                     << expected[i].first << ")";
  }
  EXPECT_EQ(printed.size(), expected.size()) << name << ": number of printed lines";
}

INSTANTIATE_TEST_SUITE_P(Replays, GameReplay, testing::ValuesIn(replayNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           std::string id = info.param;
                           for (char& c : id)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return id;
                         });

}  // namespace
