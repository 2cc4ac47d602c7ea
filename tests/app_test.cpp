// The program's command line, and a game recorded and shown again: what the
// recorder writes (checked by running it headless), and the inputs a
// recording feeds the window.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "battle/program.h"
#include "game/command_line.h"
#include "recording/script.h"
#include "recording/script_feed.h"
#include "recording/script_recorder.h"
#include "recording/script_writer.h"
#include "runtime/forms/key_codes.h"
#include "replay/runner.h"
#include "tests/support/headless_session.h"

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
      // An option is never a FILE; after -- anything is.
      {{"--record", "--force"},
       CommandLine::Game,
       "",
       false,
       "--record needs a FILE ('--force' is an option; a FILE that begins with - goes after --)"},
      {{"--play", "-"}, CommandLine::Game, "", false, "--play needs a FILE ('-' is an option; a FILE that begins with - goes after --)"},
      {{"--force", "--record", "--", "--force"}, CommandLine::Record, "--force", true, ""},
      {{"--play", "--", "-"}, CommandLine::Play, "-", false, ""},
      {{"--record", "--"}, CommandLine::Game, "", false, "--record needs a FILE"},
      {{"--"}, CommandLine::Game, "", false, ""},
      {{"--record", "a", "--", "--force"}, CommandLine::Game, "", false, "unexpected argument '--force' (see --help)"},
      {{"--", "--help"}, CommandLine::Game, "", false, "unexpected argument '--help' (see --help)"},
      {{"--record", "a", "--record", "b"}, CommandLine::Game, "", false, "--record is given twice"},
      {{"--play", "a", "--play", "a"}, CommandLine::Game, "", false, "--play is given twice"},
      // What a message echoes is quoted: no control byte reaches the terminal.
      {{"--x\x1b]2;pwned\a"}, CommandLine::Game, "", false, "unknown option '--x\\x1b]2;pwned\\x07' (see --help)"},
      {{"it's"}, CommandLine::Game, "", false, "unexpected argument 'it\\x27s' (see --help)"},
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

TEST(CommandLine, FileNamesInMessagesAreQuotedOnlyWhenTheyAreNotPlainText) {
  EXPECT_EQ(recording::shownName("/tmp/game one.replay"), "/tmp/game one.replay");
  EXPECT_EQ(recording::shownName("/tmp/\x1b[2J" + std::string(40, 'x')),
            "'/tmp/\\x1b[2J" + std::string(40, 'x') + "'");  // whole, however long
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The script's lines, their order and the final state, with no file: what
// a recording kept in memory holds, and the final state its replay ends on.
TEST(ScriptWriter, WritesTheScriptAndItsFinalStateIntoAMemorySink) {
  recording::MemorySink sink;
  recording::ScriptWriter writer(sink);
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
  recording::ParseResult script = recording::parseScript(sink.script);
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
    recording::ScriptWriter writer(sink);
    writer.start(800, 600);
    writer.click(10, "frmIntro");
    writer.key(recording::kMaxScriptMs, rt::keys::kSpace);
    writer.key(recording::kMaxScriptMs + 1, rt::keys::kSpace);
    writer.key(recording::kMaxScriptMs + 2, rt::keys::kSpace);
    writer.ended(recording::kMaxScriptMs + 2);
    EXPECT_EQ(sink.script, "display 800 600\nwait 10\nclick frmIntro\nwait 999999990\nkey 32\n");
    EXPECT_FALSE(sink.finished);
    EXPECT_NE(sink.stopped.find("the longest a recording holds"), std::string::npos) << sink.stopped;
    EXPECT_TRUE(recording::parseScript(sink.script).ok);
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
  recording::ScriptWriter writer(sink);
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
      s.onProgram([&] { recorder.key(s.app().now(), rt::keys::kSpace); });
      s.key(rt::keys::kSpace);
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
  recorder.key(250, rt::keys::kEscape);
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

// The names in the recording's folder.
std::vector<std::string> listing(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(Recording, AnOldFileStaysUntilTheFirstLineAndTheFinalStateComesOnlyAtTheEnd) {
  std::ofstream(path_) << "keep me\n";
  std::string error;
  {
    recording::ScriptRecorder recorder;
    EXPECT_FALSE(recorder.open(path_, false, error));
    EXPECT_EQ(error, path_ + ": exists (--force replaces it)");
  }
  {
    recording::ScriptRecorder recorder;
    ASSERT_TRUE(recorder.open(path_, true, error)) << error;
    EXPECT_EQ(readFile(path_), "keep me\n");
    recorder.discardIfUnused();  // no window opened
  }
  EXPECT_EQ(listing(dir_), std::vector<std::string>{"game.replay"});
  EXPECT_EQ(readFile(path_), "keep me\n");
  {
    recording::ScriptRecorder recorder;
    ASSERT_TRUE(recorder.open(path_, true, error)) << error;
    recorder.start(800, 600);
    EXPECT_EQ(readFile(path_), "display 800 600\n");  // in FILE's place with its first line
    recorder.key(40, rt::keys::kSpace);
    // A crash now leaves the recording, and no final state that is not one
    // (only the final state's empty temporary file, made at the start).
    EXPECT_EQ(listing(dir_), (std::vector<std::string>{
                                 "game.replay", "game.replay.final.json." + std::to_string(::getpid()) + ".part"}));
    recorder.ended(40);
    EXPECT_TRUE(recorder.ok()) << recorder.error();
  }
  EXPECT_EQ(listing(dir_), (std::vector<std::string>{"game.replay", "game.replay.final.json"}));
  EXPECT_EQ(readFile(path_), "display 800 600\nwait 40\nkey 32\ndump\n");
  EXPECT_EQ(readFile(path_ + ".final.json"), "{\"t\":40,\"ended\":true}\n");

  recording::ScriptRecorder recorder;
  EXPECT_FALSE(recorder.open((dir_ / "no" / "such" / "dir").string(), false, error));
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
}

TEST_F(Recording, ALinkIsReplacedAsALinkAndWhatItPointsAtIsNeverWritten) {
  const std::filesystem::path target = dir_ / "target.replay";
  std::ofstream(target) << "the target\n";
  std::filesystem::create_symlink(target, path_);
  recording::ScriptRecorder recorder;
  std::string error;
  ASSERT_TRUE(recorder.open(path_, true, error)) << error;
  recorder.start(800, 600);
  recorder.ended(0);
  EXPECT_EQ(readFile(target), "the target\n");
  EXPECT_FALSE(std::filesystem::is_symlink(path_));
  EXPECT_EQ(readFile(path_), "display 800 600\ndump\n");
}

TEST_F(Recording, AFifoASocketOrAFolderIsNeverTaken) {
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = (dir_ / "socket").string();
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, socketPath.c_str());
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  std::filesystem::create_directory(dir_ / "folder");
  std::ofstream(dir_ / "blocked") << "blocked\n";
  std::filesystem::create_directory(dir_ / "blocked.final.json");
  const std::vector<std::string> before = listing(dir_);
  struct Case {
    std::string name, error;
    bool existsFirst;  // without --force the file's being there is said first
  };
  const Case cases[] = {
      {"fifo", "fifo: is a FIFO", false},
      {"socket", "socket: is a socket", false},
      {"folder", "folder: is a directory", false},
      {"blocked", "blocked.final.json: is a directory", true},
  };
  for (const Case& c : cases) {
    const std::string path = (dir_ / c.name).string();
    for (bool force : {false, true}) {
      recording::ScriptRecorder recorder;
      std::string error;
      EXPECT_FALSE(recorder.open(path, force, error)) << path;
      const std::string expected = !force && c.existsFirst ? path + ": exists (--force replaces it)"
                                                           : c.error + " (--record writes a new file or replaces a regular one)";
      EXPECT_NE(error.find(expected), std::string::npos) << error;
    }
  }
  ::close(sock);
  EXPECT_EQ(listing(dir_), before);
  EXPECT_EQ(readFile(dir_ / "blocked"), "blocked\n");
}

// Every name the recording takes is tried before the game starts: a name
// that leaves no room for the final state's temporary file
// (FILE.final.json.PID.part) is refused at once, and nothing is left.
TEST_F(Recording, ANameTooLongForAnyFileTheRecordingTakesIsRefusedBeforeTheGame) {
  const std::string longName = (dir_ / std::string(240, 'n')).string();
  recording::ScriptRecorder recorder;
  std::string error;
  EXPECT_FALSE(recorder.open(longName, false, error));
  EXPECT_NE(error.find("File name too long"), std::string::npos) << error;
  EXPECT_TRUE(listing(dir_).empty());
}

// A whole recording whose final state cannot take its name is not called
// incomplete: the recording stays, and the final state's failure is its own.
TEST_F(Recording, AFinalStateThatCannotBeWrittenLeavesTheRecordingWhole) {
  recording::ScriptRecorder recorder;
  std::string error;
  ASSERT_TRUE(recorder.open(path_, false, error)) << error;
  recorder.start(800, 600);
  std::filesystem::create_directory(path_ + ".final.json");  // taken meanwhile
  recorder.ended(0);
  recorder.discardIfUnused();
  EXPECT_TRUE(recorder.ok()) << recorder.error();
  EXPECT_NE(recorder.finalStateError().find("game.replay.final.json: is a directory"), std::string::npos)
      << recorder.finalStateError();
  EXPECT_EQ(readFile(path_), "display 800 600\ndump\n");
  EXPECT_EQ(listing(dir_), (std::vector<std::string>{"game.replay", "game.replay.final.json"}));
  EXPECT_TRUE(std::filesystem::is_empty(path_ + ".final.json"));
}

// Two games recording to one name: the second is refused while the first
// runs, with or without --force, before and after the first's first line;
// once the first is over it may replace it, and the first game's final
// state goes with the recording it belonged to.
TEST_F(Recording, ANameAnotherRunningGameRecordsToIsRefused) {
  const std::string another = path_ + ": another running game is recording to it";
  auto refused = [&](const char* when) {
    for (bool force : {false, true}) {
      recording::ScriptRecorder second;
      std::string error;
      EXPECT_FALSE(second.open(path_, force, error)) << when;
      EXPECT_EQ(error, another) << when;
    }
  };
  std::string error;
  {
    recording::ScriptRecorder first;
    ASSERT_TRUE(first.open(path_, false, error)) << error;
    refused("before the first game's first line");
    first.start(800, 600);
    refused("while the first game records");
    first.key(20, rt::keys::kSpace);
    first.ended(20);
    ASSERT_TRUE(first.ok()) << first.error();
    EXPECT_TRUE(first.ownName().empty());
  }
  EXPECT_EQ(readFile(path_ + ".final.json"), "{\"t\":20,\"ended\":true}\n");
  recording::ScriptRecorder third;
  ASSERT_TRUE(third.open(path_, true, error)) << error;
  third.start(640, 480);
  // FILE is the third game's now; the first game's final state is gone with it.
  EXPECT_EQ(readFile(path_), "display 640 480\n");
  EXPECT_FALSE(std::filesystem::exists(path_ + ".final.json"));
  third.ended(0);
  EXPECT_EQ(readFile(path_ + ".final.json"), "{\"t\":0,\"ended\":true}\n");
}

// A game that finds FILE taken when its first line is written (another
// game's, or a file made meanwhile without --force) keeps its whole
// recording under a name of its own beside FILE, and leaves FILE alone.
TEST_F(Recording, AGameThatCannotTakeFilesPlaceKeepsItsRecordingUnderItsOwnName) {
  const std::string own = path_ + "." + std::to_string(::getpid());
  for (bool force : {false, true}) {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    recording::ScriptRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.open(path_, force, error)) << error;
    std::ofstream(path_) << "another game's\n";
    // Another game holds it (with --force it would be replaced otherwise).
    const int held = ::open(path_.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    recorder.start(800, 600);
    recorder.key(30, rt::keys::kEscape);
    recorder.ended(30);
    ::close(held);
    EXPECT_TRUE(recorder.ok()) << recorder.error();
    EXPECT_EQ(recorder.ownName(), own);
    EXPECT_EQ(readFile(path_), "another game's\n");
    EXPECT_EQ(readFile(own), "display 800 600\nwait 30\nkey 27\ndump\n");
    EXPECT_EQ(readFile(own + ".final.json"), "{\"t\":30,\"ended\":true}\n");
    EXPECT_EQ(listing(dir_), (std::vector<std::string>{"game.replay", "game.replay." + std::to_string(::getpid()),
                                                        "game.replay." + std::to_string(::getpid()) + ".final.json"}));
  }
}

// The temporary files of games that were killed hold no lock: the next
// game on that name removes them, and only them.
TEST_F(Recording, TheNextGameRemovesTheTemporaryFilesOfGamesThatAreGone) {
  for (const char* name : {"game.replay.4242.part", "game.replay.final.json.4242.part", "game.replay.77-3.part",
                           "game.replay.x.part", "game.replay.4242.part.keep", "other.replay.4242.part"})
    std::ofstream(dir_ / name) << "";
  recording::ScriptRecorder recorder;
  std::string error;
  ASSERT_TRUE(recorder.open(path_, false, error)) << error;
  recorder.discardIfUnused();
  EXPECT_EQ(listing(dir_), (std::vector<std::string>{"game.replay.4242.part.keep", "game.replay.77-3.part",
                                                      "game.replay.x.part", "other.replay.4242.part"}));
  // One that a running game holds is that game's: the name is refused.
  std::ofstream(dir_ / "game.replay.5151.part") << "";
  const int held = ::open((dir_ / "game.replay.5151.part").c_str(), O_RDONLY);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  recording::ScriptRecorder refused;
  EXPECT_FALSE(refused.open(path_, true, error));
  EXPECT_EQ(error, path_ + ": another running game is recording to it");
  ::close(held);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "game.replay.5151.part"));
}

// --force over a private recording makes a private one: the new files take
// the old file's permission bits.
TEST_F(Recording, ARecordingThatReplacesOneKeepsItsPermissions) {
  std::ofstream(path_) << "private\n";
  ASSERT_EQ(::chmod(path_.c_str(), 0600), 0);
  recording::ScriptRecorder recorder;
  std::string error;
  ASSERT_TRUE(recorder.open(path_, true, error)) << error;
  recorder.start(800, 600);
  recorder.ended(0);
  ASSERT_TRUE(recorder.ok()) << recorder.error();
  for (const std::string& name : {path_, path_ + ".final.json"}) {
    struct stat st {};
    ASSERT_EQ(::stat(name.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
  }
}

// A full disk in the middle of a line: the line is taken back, the game
// says the recording is incomplete, and what was written replays.
TEST_F(Recording, AShortWriteLeavesOnlyWholeLines) {
  recording::ScriptRecorder recorder;
  std::string error;
  ASSERT_TRUE(recorder.open(path_, false, error)) << error;
  // The file may not grow past 44 bytes: the fourth line stops within.
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit limit = saved;
  limit.rlim_cur = 44;
  auto* previous = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  recorder.start(800, 600);           // 16 bytes
  recorder.click(0, "frmIntro");      // 15
  recorder.key(250, rt::keys::kEscape);  // 9 + 7: cut short
  recorder.key(300, rt::keys::kEscape);
  recorder.ended(300);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(recorder.ok());
  EXPECT_EQ(readFile(path_), "display 800 600\nclick frmIntro\nwait 250\n");
  EXPECT_FALSE(std::filesystem::exists(path_ + ".final.json"));
  recording::ParseResult script = recording::parseScript(readFile(path_));
  EXPECT_TRUE(script.ok) << script.error.text();
}

TEST(ScriptFeed, GivesTheKeysAndClicksAtTheirTimesAndEndsAfterTheLastWait) {
  recording::ParseResult parsed =
      recording::parseScript("display 640 480\nwait 100\nclick lblTitle\nrepeat " + std::to_string(rt::keys::kUp) +
                             " 3 20\ndump\nwait 5\nkey " + std::to_string(rt::keys::kEnter) + "\nwait 70\n");
  ASSERT_TRUE(parsed.ok);
  recording::ScriptFeed feed(parsed.script);
  std::vector<std::string> seen;
  rt::TimedInput in;
  while (feed.peek(in)) {
    seen.push_back(std::to_string(in.at) + (in.kind == rt::TimedInput::Key ? " key " + std::to_string(in.keyCode)
                                                                          : " click " + in.target));
    feed.pop();
  }
  const std::string up = " key " + std::to_string(rt::keys::kUp), enter = " key " + std::to_string(rt::keys::kEnter);
  EXPECT_EQ(seen, (std::vector<std::string>{"100 click lblTitle", "100" + up, "120" + up, "140" + up, "145" + enter}));
  EXPECT_EQ(feed.endsAt(), 215);
}

}  // namespace
