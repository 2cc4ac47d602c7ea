// A recording's file where games meet: --force over an old FILE and its
// final state, a FILE another game holds, the folder lock two games take
// around a look and a rename, and the recorder at its time cap when the
// game closes.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "recording/script.h"
#include "recording/script_file_sink.h"
#include "recording/script_writer.h"
#include "runtime/system/files.h"
#include "tests/support/game_names.h"
#include "tests/support/headless_session.h"
#include "tests/support/runtime_fixtures.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class RecordingFileEdges : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("korvanth_edges_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = (dir_ / "game.replay").string();
    final_ = path_ + ".final.json";
    own_ = path_ + "." + std::to_string(::getpid());
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
  std::string path_, final_, own_;
};

// With --force the old final state goes before the new FILE takes its
// place: FILE.final.json, whenever it is there, is the final state of the
// game in FILE. Where it cannot go (or FILE is another running game's), the
// new recording keeps a name of its own and FILE and its final state stay
// as they were.
TEST_F(RecordingFileEdges, ForceNeverLeavesFileAndItsFinalStateFromTwoGames) {
  enum class After { Nothing, FinalStateIsAFolder, FileHeldByAnotherGame };
  struct Case {
    const char* what;
    After after;  // what happens between the start and the first line
    bool inPlace;  // the new recording is FILE (else FILE.PID)
  } cases[] = {
      {"an old FILE and its final state", After::Nothing, true},
      {"a final state that cannot be removed", After::FinalStateIsAFolder, false},
      {"another running game's FILE and final state", After::FileHeldByAnotherGame, false},
  };
  for (const Case& c : cases) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::ofstream(path_) << "old game\n";
    std::ofstream(final_) << "old state\n";
    recording::ScriptFileSink sink;
    std::string error;
    ASSERT_TRUE(sink.open(path_, true, error)) << c.what << ": " << error;
    int held = -1;
    if (c.after == After::FinalStateIsAFolder) {
      fs::remove(final_);
      fs::create_directories(fs::path(final_) / "inside");
    } else if (c.after == After::FileHeldByAnotherGame) {
      held = ::open(path_.c_str(), O_RDONLY);
      ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    }
    // Until the first line, nothing is replaced.
    EXPECT_EQ(readFile(path_), "old game\n") << c.what;
    sink.line("display 800 600\n");
    if (c.inPlace) {
      EXPECT_EQ(readFile(path_), "display 800 600\n") << c.what;
      EXPECT_FALSE(fs::exists(fs::symlink_status(final_))) << c.what << ": the old final state beside the new FILE";
    } else {
      EXPECT_EQ(readFile(path_), "old game\n") << c.what;
      EXPECT_EQ(sink.ownName(), own_) << c.what;
      EXPECT_EQ(readFile(own_), "display 800 600\n") << c.what;
      if (c.after == After::FinalStateIsAFolder)
        EXPECT_TRUE(fs::is_directory(final_)) << c.what;
      else
        EXPECT_EQ(readFile(final_), "old state\n") << c.what << ": another game's final state was removed";
    }
    sink.finish("{\"t\":0}\n");
    if (held >= 0) ::close(held);
    EXPECT_TRUE(sink.ok()) << c.what << ": " << sink.error();
    EXPECT_EQ(sink.finalStateError(), "") << c.what;
    EXPECT_EQ(readFile((c.inPlace ? path_ : own_) + ".final.json"), "{\"t\":0}\n") << c.what;
  }
}

// The next game removes only the temporary files a game makes, named
// exactly as it names them (FILE.PID.part, FILE.final.json.PID.part), and
// only while no game holds them; a file that merely looks like one stays.
TEST_F(RecordingFileEdges, TheCleanUpTakesOnlyNamesOfTheGamesOwnPattern) {
  const std::vector<std::string> gone = {"game.replay.4242.part", "game.replay.final.json.4242.part",
                                         "game.replay.1.part"};
  const std::vector<std::string> kept = {
      "game.replay.00.part",  "game.replay.5-2.part",       "game.replay.0.part",
      "game.replay.042.part", "game.replay.12345678901.part", "game.replay.final.json.5-2.part",
      "game.replay..part",    "game.replay.final.json.part", "game.replay.4242.final.json.part",
      "game.replay.+5.part"};
  for (const std::string& name : gone) std::ofstream(dir_ / name) << "left by a killed game\n";
  for (const std::string& name : kept) std::ofstream(dir_ / name) << "someone else's\n";
  recording::ScriptFileSink sink;
  std::string error;
  ASSERT_TRUE(sink.open(path_, false, error)) << error;
  sink.discardIfUnused();
  for (const std::string& name : gone) EXPECT_FALSE(fs::exists(dir_ / name)) << name;
  for (const std::string& name : kept) EXPECT_EQ(readFile(dir_ / name), "someone else's\n") << name;
}

// The lock on a folder is one writer's at a time: while one holds it, no
// other open of the folder takes it, and a recording's start (its look at
// the folder and the making of its files) waits for it. What was made
// meanwhile (another game's temporary file, held) is then seen.
TEST_F(RecordingFileEdges, TheFolderLockKeepsASecondWriterOut) {
  const int lock = rt::files::lockFolderOf(path_);
  ASSERT_GE(lock, 0);
  const int other = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(other, 0);
  EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0) << "a second open took the folder's lock";
  EXPECT_EQ(errno, EWOULDBLOCK);

  std::atomic<bool> opened = false;
  std::string error;
  bool ok = true;
  std::thread starting([&] {
    recording::ScriptFileSink sink;
    ok = sink.open(path_, true, error);
    opened = true;
  });
  // (However long this waits, the start must not get past the lock.)
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(opened) << "a recording started while another held the folder";
  const std::string part = path_ + ".777.part";
  std::ofstream(part) << "";
  const int held = ::open(part.c_str(), O_RDONLY);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  rt::files::close(lock);
  starting.join();
  EXPECT_FALSE(ok);
  EXPECT_EQ(error, path_ + ": another running game is recording to it");
  EXPECT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0) << "the lock was not let go";
  ::close(other);
  ::close(held);
}

// A game closed after the longest time a script can wait: the recording
// stops before the wait that passes it, is never called whole, and what it
// holds replays. Closed at the cap itself, it is whole.
TEST(RecorderEdges, ClosingPastTheTimeCapIsNeverAWholeRecording) {
  struct Case {
    std::int64_t closedAt;
    bool whole;
    std::string script;
  } cases[] = {
      {recording::kMaxScriptMs, true, "display 800 600\nwait 10\nclick frmIntro\nwait 999999990\ndump\n"},
      {recording::kMaxScriptMs + 1, false, "display 800 600\nwait 10\nclick frmIntro\n"},
  };
  for (const Case& c : cases) {
    recording::MemorySink sink;
    recording::ScriptWriter writer(sink, testsupport::kGameNames);
    std::vector<std::string> log;
    {
      // (A form with no timers: the clock jumps, however far.)
      testsupport::HeadlessSession s(800, 600, [&](rt::App& app) {
        rttest::EventForm form(app, "frmIntro", log);
        form.Show();
        app.runUntil([] { return false; });
      });
      writer.start(800, 600);
      s.wait(10);
      s.onProgram([&] { writer.click(s.app().now(), "frmIntro"); });
      s.wait(c.closedAt - 10);
      s.onProgram([&] {
        ASSERT_EQ(s.app().now(), c.closedAt);
        writer.closing(s.app());
      });
    }
    const std::string what = "closed at " + std::to_string(c.closedAt);
    EXPECT_EQ(sink.script, c.script) << what;
    EXPECT_EQ(sink.finished, c.whole) << what;
    EXPECT_EQ(sink.stopped.empty(), c.whole) << what << ": " << sink.stopped;
    EXPECT_TRUE(recording::parseScript(sink.script, testsupport::kGameNames).ok) << what;
  }
}

}  // namespace
