// A game recorded to a file as the game's main builds it (the recorder
// writing into a file sink): what the file holds and when, the names it
// takes and refuses, games that share a name, and a disk that fills up.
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
#include <sstream>
#include <string>
#include <vector>

#include "battle/program.h"
#include "recording/script.h"
#include "recording/script_file_sink.h"
#include "recording/script_writer.h"
#include "replay/runner.h"
#include "runtime/forms/key_codes.h"
#include "tests/support/game_names.h"
#include "tests/support/headless_session.h"

namespace {

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The one recorder writing into a file sink, as the game's main builds it.
struct FileRecorder {
  recording::ScriptFileSink file;
  recording::ScriptWriter writer{file, testsupport::kGameNames};
};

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
  FileRecorder recorder;
  std::string error;
  ASSERT_TRUE(recorder.file.open(path_, false, error)) << error;
  std::string finalState;
  {
    testsupport::HeadlessSession s(960, 540, korvanth::runGame);
    recorder.writer.start(960, 540);
    s.wait(700);
    s.onProgram([&] { recorder.writer.click(s.app().now(), "frmIntro"); });
    s.click("frmIntro");
    for (int i = 0; i < 5; ++i) {
      s.wait(45);
      s.onProgram([&] { recorder.writer.key(s.app().now(), rt::keys::kSpace); });
      s.key(rt::keys::kSpace);
    }
    s.onProgram([&] { recorder.writer.click(s.app().now(), "frmBattle"); });  // reached nothing a script can name
    s.wait(333);
    s.onProgram([&] { recorder.writer.closing(s.app()); });  // the window closed here
  }
  ASSERT_TRUE(recorder.file.ok()) << recorder.file.error();
  EXPECT_EQ(readFile(path_),
            "display 960 540\nwait 700\nclick frmIntro\nwait 45\nkey 32\nwait 45\nkey 32\nwait 45\nkey 32\n"
            "wait 45\nkey 32\nwait 45\nkey 32\nwait 333\ndump\n");
  recording::ParseResult script = recording::parseScript(readFile(path_), testsupport::kGameNames);
  ASSERT_TRUE(script.ok) << script.error.text();
  std::ostringstream out;
  replay::runScript(script.script, korvanth::runGame, out);
  EXPECT_EQ(out.str(), readFile(path_ + ".final.json"));
}

TEST_F(Recording, TheEndOfTheProgramIsTheFinalLine) {
  FileRecorder recorder;
  std::string error;
  ASSERT_TRUE(recorder.file.open(path_, false, error)) << error;
  recorder.writer.start(800, 600);
  recorder.writer.click(0, "frmIntro");
  recorder.writer.key(250, rt::keys::kEscape);
  recorder.writer.click(900, "cmdExit");
  recorder.writer.ended(900);
  EXPECT_EQ(readFile(path_), "display 800 600\nclick frmIntro\nwait 250\nkey 27\nwait 650\nclick cmdExit\ndump\n");
  EXPECT_EQ(readFile(path_ + ".final.json"), "{\"t\":900,\"ended\":true}\n");
  recording::ParseResult script = recording::parseScript(readFile(path_), testsupport::kGameNames);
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
    FileRecorder recorder;
    EXPECT_FALSE(recorder.file.open(path_, false, error));
    EXPECT_EQ(error, path_ + ": exists (--force replaces it)");
  }
  {
    FileRecorder recorder;
    ASSERT_TRUE(recorder.file.open(path_, true, error)) << error;
    EXPECT_EQ(readFile(path_), "keep me\n");
    recorder.file.discardIfUnused();  // no window opened
  }
  EXPECT_EQ(listing(dir_), std::vector<std::string>{"game.replay"});
  EXPECT_EQ(readFile(path_), "keep me\n");
  {
    FileRecorder recorder;
    ASSERT_TRUE(recorder.file.open(path_, true, error)) << error;
    recorder.writer.start(800, 600);
    EXPECT_EQ(readFile(path_), "display 800 600\n");  // in FILE's place with its first line
    recorder.writer.key(40, rt::keys::kSpace);
    // A crash now leaves the recording, and no final state that is not one
    // (only the final state's empty temporary file, made at the start).
    EXPECT_EQ(listing(dir_), (std::vector<std::string>{
                                 "game.replay", "game.replay.final.json." + std::to_string(::getpid()) + ".part"}));
    recorder.writer.ended(40);
    EXPECT_TRUE(recorder.file.ok()) << recorder.file.error();
  }
  EXPECT_EQ(listing(dir_), (std::vector<std::string>{"game.replay", "game.replay.final.json"}));
  EXPECT_EQ(readFile(path_), "display 800 600\nwait 40\nkey 32\ndump\n");
  EXPECT_EQ(readFile(path_ + ".final.json"), "{\"t\":40,\"ended\":true}\n");

  FileRecorder recorder;
  EXPECT_FALSE(recorder.file.open((dir_ / "no" / "such" / "dir").string(), false, error));
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
}

TEST_F(Recording, ALinkIsReplacedAsALinkAndWhatItPointsAtIsNeverWritten) {
  const std::filesystem::path target = dir_ / "target.replay";
  std::ofstream(target) << "the target\n";
  std::filesystem::create_symlink(target, path_);
  FileRecorder recorder;
  std::string error;
  ASSERT_TRUE(recorder.file.open(path_, true, error)) << error;
  recorder.writer.start(800, 600);
  recorder.writer.ended(0);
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
      FileRecorder recorder;
      std::string error;
      EXPECT_FALSE(recorder.file.open(path, force, error)) << path;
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
  FileRecorder recorder;
  std::string error;
  EXPECT_FALSE(recorder.file.open(longName, false, error));
  EXPECT_NE(error.find("File name too long"), std::string::npos) << error;
  EXPECT_TRUE(listing(dir_).empty());
}

// A whole recording whose final state cannot take its name is not called
// incomplete: the recording stays, and the final state's failure is its own.
TEST_F(Recording, AFinalStateThatCannotBeWrittenLeavesTheRecordingWhole) {
  FileRecorder recorder;
  std::string error;
  ASSERT_TRUE(recorder.file.open(path_, false, error)) << error;
  recorder.writer.start(800, 600);
  std::filesystem::create_directory(path_ + ".final.json");  // taken meanwhile
  recorder.writer.ended(0);
  recorder.file.discardIfUnused();
  EXPECT_TRUE(recorder.file.ok()) << recorder.file.error();
  EXPECT_NE(recorder.file.finalStateError().find("game.replay.final.json: is a directory"), std::string::npos)
      << recorder.file.finalStateError();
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
      FileRecorder second;
      std::string error;
      EXPECT_FALSE(second.file.open(path_, force, error)) << when;
      EXPECT_EQ(error, another) << when;
    }
  };
  std::string error;
  {
    FileRecorder first;
    ASSERT_TRUE(first.file.open(path_, false, error)) << error;
    refused("before the first game's first line");
    first.writer.start(800, 600);
    refused("while the first game records");
    first.writer.key(20, rt::keys::kSpace);
    first.writer.ended(20);
    ASSERT_TRUE(first.file.ok()) << first.file.error();
    EXPECT_TRUE(first.file.ownName().empty());
  }
  EXPECT_EQ(readFile(path_ + ".final.json"), "{\"t\":20,\"ended\":true}\n");
  FileRecorder third;
  ASSERT_TRUE(third.file.open(path_, true, error)) << error;
  third.writer.start(640, 480);
  // FILE is the third game's now; the first game's final state is gone with it.
  EXPECT_EQ(readFile(path_), "display 640 480\n");
  EXPECT_FALSE(std::filesystem::exists(path_ + ".final.json"));
  third.writer.ended(0);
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
    FileRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.file.open(path_, force, error)) << error;
    std::ofstream(path_) << "another game's\n";
    // Another game holds it (with --force it would be replaced otherwise).
    const int held = ::open(path_.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    recorder.writer.start(800, 600);
    recorder.writer.key(30, rt::keys::kEscape);
    recorder.writer.ended(30);
    ::close(held);
    EXPECT_TRUE(recorder.file.ok()) << recorder.file.error();
    EXPECT_EQ(recorder.file.ownName(), own);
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
  FileRecorder recorder;
  std::string error;
  ASSERT_TRUE(recorder.file.open(path_, false, error)) << error;
  recorder.file.discardIfUnused();
  EXPECT_EQ(listing(dir_), (std::vector<std::string>{"game.replay.4242.part.keep", "game.replay.77-3.part",
                                                      "game.replay.x.part", "other.replay.4242.part"}));
  // One that a running game holds is that game's: the name is refused.
  std::ofstream(dir_ / "game.replay.5151.part") << "";
  const int held = ::open((dir_ / "game.replay.5151.part").c_str(), O_RDONLY);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  FileRecorder refused;
  EXPECT_FALSE(refused.file.open(path_, true, error));
  EXPECT_EQ(error, path_ + ": another running game is recording to it");
  ::close(held);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "game.replay.5151.part"));
}

// --force over a private recording makes a private one: the new files take
// the old file's permission bits.
TEST_F(Recording, ARecordingThatReplacesOneKeepsItsPermissions) {
  std::ofstream(path_) << "private\n";
  ASSERT_EQ(::chmod(path_.c_str(), 0600), 0);
  FileRecorder recorder;
  std::string error;
  ASSERT_TRUE(recorder.file.open(path_, true, error)) << error;
  recorder.writer.start(800, 600);
  recorder.writer.ended(0);
  ASSERT_TRUE(recorder.file.ok()) << recorder.file.error();
  for (const std::string& name : {path_, path_ + ".final.json"}) {
    struct stat st {};
    ASSERT_EQ(::stat(name.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
  }
}

// A full disk in the middle of a line: the line is taken back, the game
// says the recording is incomplete, and what was written replays.
TEST_F(Recording, AShortWriteLeavesOnlyWholeLines) {
  FileRecorder recorder;
  std::string error;
  ASSERT_TRUE(recorder.file.open(path_, false, error)) << error;
  // The file may not grow past 44 bytes: the fourth line stops within.
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit limit = saved;
  limit.rlim_cur = 44;
  auto* previous = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  recorder.writer.start(800, 600);           // 16 bytes
  recorder.writer.click(0, "frmIntro");      // 15
  recorder.writer.key(250, rt::keys::kEscape);  // 9 + 7: cut short
  recorder.writer.key(300, rt::keys::kEscape);
  recorder.writer.ended(300);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(recorder.file.ok());
  EXPECT_EQ(readFile(path_), "display 800 600\nclick frmIntro\nwait 250\n");
  EXPECT_FALSE(std::filesystem::exists(path_ + ".final.json"));
  recording::ParseResult script = recording::parseScript(readFile(path_), testsupport::kGameNames);
  EXPECT_TRUE(script.ok) << script.error.text();
}

}  // namespace
