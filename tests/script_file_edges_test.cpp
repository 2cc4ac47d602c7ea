// A script read from a file, from standard input part way into a file, or
// through a pipe: every way gives the commands the text holds, its last
// line with or without a newline; a line of the longest length passes with
// either line end; and a file that changes in any way while it is replayed
// ends the replay with an error instead of playing something else.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "recording/script.h"
#include "recording/timeline.h"
#include "runtime/system/shown_text.h"
#include "tests/support/game_names.h"
#include "tests/support/script_pieces.h"

namespace {

namespace fs = std::filesystem;
using recording::ParseResult;

// The inputs a script gives, in order, with their times.
std::vector<std::string> walk(const recording::Script& script) {
  recording::Timeline timeline(script);
  rt::TimedInput in;
  std::vector<std::string> out;
  while (timeline.next(in)) {
    const std::string at = " @" + std::to_string(in.at);
    if (in.kind == rt::TimedInput::Key) out.push_back("key " + std::to_string(in.keyCode) + at);
    if (in.kind == rt::TimedInput::Click) out.push_back("click " + in.target + at);
    if (in.kind == rt::TimedInput::Dump) out.push_back("dump" + at);
  }
  return out;
}

std::string errorOf(const recording::Script& script) { return script.source ? script.source->error() : ""; }

fs::path scratch(const std::string& name) {
  return fs::temp_directory_path() / ("korvanth_" + name + "_" + std::to_string(::getpid()) + ".replay");
}

void writeFile(const fs::path& path, std::string_view text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Standard input made `fd` for as long as it lives (then the test's own again).
class StandardInputFrom {
 public:
  explicit StandardInputFrom(int fd) : saved_(::dup(0)) { ::dup2(fd, 0); }
  ~StandardInputFrom() {
    ::dup2(saved_, 0);
    ::close(saved_);
  }

 private:
  int saved_;
};

// Every way of reading gives the script the text holds: whole, from a
// file, from standard input that starts part way into a file (what lies
// before is no part of it), and through a pipe (read once, its commands
// kept compactly). The last line needs no newline.
TEST(ScriptFileEdges, EveryWayOfReadingGivesTheCommandsTheTextHolds) {
  struct Case {
    std::string text;
    std::string last;  // the last input it gives
  } cases[] = {
      {"display 640 480\nclick frmIntro\nwait 100\nkey 32\ndump", "dump @100"},
      {"key 32\nwait 5\nkey 7", "key 7 @5"},
      {"click lblTitle\r\nwait 5\r\ndump\r\n# the end, with no newline", "dump @5"},
      {"display 8 8\nwait 0\nwait 127\nkey 0\nwait 128\nkey 127\nwait 16384\nkey 128\nkey 255\n"
       "repeat 40 1000 999\nwait 990000000\nrepeat 1 3 0\nclick frmIntro\nclick lblTitle\n"
       "click lblScroll\nclick cmdExit\ndump\n",
       "dump @991014640"},
  };
  const fs::path path = scratch("ways");
  for (const Case& c : cases) {
    const std::string& text = c.text;
    const ParseResult whole = recording::parseScript(text, testsupport::kGameNames);
    ASSERT_TRUE(whole.ok) << whole.error.text();
    const std::vector<std::string> wanted = walk(whole.script);
    ASSERT_FALSE(wanted.empty());
    EXPECT_EQ(wanted.back(), c.last);
    const std::string what = text.substr(0, 40);

    writeFile(path, text);
    ParseResult file = recording::parseScriptFile(path.string(), testsupport::kGameNames);
    ASSERT_TRUE(file.ok) << what << ": " << file.error.text();
    EXPECT_EQ(file.script.width, whole.script.width) << what;
    EXPECT_EQ(walk(file.script), wanted) << what << ", from a file";
    EXPECT_EQ(errorOf(file.script), "") << what;

    // Standard input 22 bytes into a file whose start is no script.
    writeFile(path, "not a script at all:\n\n" + text);
    const int fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_EQ(::lseek(fd, 22, SEEK_SET), 22);
    {
      StandardInputFrom in(fd);
      ParseResult partWay = recording::parseScriptFile("-", testsupport::kGameNames);
      ASSERT_TRUE(partWay.ok) << what << ": " << partWay.error.text();
      EXPECT_EQ(walk(partWay.script), wanted) << what << ", from standard input part way into a file";
      EXPECT_EQ(errorOf(partWay.script), "") << what;
    }
    ::close(fd);

    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    ASSERT_EQ(::write(pipeEnds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(pipeEnds[1]);
    {
      StandardInputFrom in(pipeEnds[0]);
      ParseResult piped = recording::parseScriptFile("-", testsupport::kGameNames);
      ASSERT_TRUE(piped.ok) << what << ": " << piped.error.text();
      EXPECT_EQ(piped.script.commands.size(), 0u) << what << ": kept compactly, not as commands";
      EXPECT_EQ(walk(piped.script), wanted) << what << ", through a pipe";
    }
    ::close(pipeEnds[0]);
  }
  fs::remove(path);
}

// A line of the longest length is the same line whether it ends in LF or
// CRLF (or a CR at the end of the text); a byte more is refused with either.
TEST(ScriptFileEdges, ALineOfTheLongestLengthPassesWithEitherLineEnd) {
  const std::string longest = "dump" + std::string(recording::kMaxLineBytes - 4, ' ');
  const std::string tooLong = "line 1: the line is longer than 4096 bytes";
  struct Case {
    std::string text;
    std::string error;  // empty: accepted, as two dumps
  } cases[] = {
      {longest + "\ndump\n", ""},
      {longest + "\r\ndump\r\n", ""},
      {"dump\n" + longest + "\r", ""},
      {longest + " \n", tooLong},
      {longest + " \r\n", tooLong},
      {longest + "\rx\n", tooLong},
  };
  for (const Case& c : cases) {
    const std::string what = "ending " + rt::quoted(c.text.substr(c.text.size() - 6));
    for (std::size_t piece : {1, 7, 4096, 4097, 65536}) {
      const ParseResult r = scripttest::parseInPieces(c.text, piece);
      ASSERT_EQ(r.ok, c.error.empty()) << what << " in pieces of " << piece << ": " << r.error.text();
      if (r.ok) {
        EXPECT_EQ(r.script.dumps, 2) << what;
      } else {
        EXPECT_EQ(r.error.text(), c.error) << what;
      }
    }
  }
}

// A file that changes while it is replayed, even into another good script,
// ends its commands with "changed while it was replayed": what follows the
// text the first reading saw never runs, nor a piece that differs from it.
TEST(ScriptFileEdges, AnyChangeOfTheFileWhileItIsReplayedEndsItWithAnError) {
  const std::string text = "display 640 480\nclick frmIntro\nwait 100\nkey 32\nwait 200\ndump\n";
  const std::vector<std::string> all = {"click frmIntro @0", "key 32 @100", "dump @300"};
  struct Case {
    const char* what;
    std::string changed;  // the file's text after the first reading (empty: as it was)
    bool touched;         // its time of writing changed
    std::vector<std::string> played;
  } cases[] = {
      {"unchanged", "", false, all},
      {"dumps appended", text + "dump\ndump\n", false, all},
      {"a wait rewritten", "display 640 480\nclick frmIntro\nwait 100\nkey 32\nwait 900\ndump\n", false, {}},
      {"the tail cut on a line boundary", text.substr(0, text.size() - 5), false, {}},
      {"a line spoilt", "display 640 480\nclick frmIntro\nwait 100\nkey 32\nwiat 200\ndump\n", false, {}},
      {"only its time of writing", "", true, all},
  };
  const fs::path path = scratch("changed");
  for (const Case& c : cases) {
    writeFile(path, text);
    ParseResult r = recording::parseScriptFile(path.string(), testsupport::kGameNames);
    ASSERT_TRUE(r.ok) << c.what << ": " << r.error.text();
    if (!c.changed.empty()) writeFile(path, c.changed);
    if (c.touched) {
      struct stat st;
      ASSERT_EQ(::stat(path.c_str(), &st), 0);
      const timespec times[2] = {st.st_atim, {st.st_mtim.tv_sec - 10, st.st_mtim.tv_nsec}};
      ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }
    EXPECT_EQ(walk(r.script), c.played) << c.what;
    const bool same = c.changed.empty() && !c.touched;
    EXPECT_EQ(errorOf(r.script), same ? "" : path.string() + ": changed while it was replayed") << c.what;
  }

  // In a long file the piece that changed never runs: what came before it did.
  std::string keys;
  for (int i = 0; i < 20000; ++i) keys += "wait 33\nkey 32\n";  // 300,000 bytes
  writeFile(path, "display 640 480\n" + keys + "dump\n");
  ParseResult r = recording::parseScriptFile(path.string(), testsupport::kGameNames);
  ASSERT_TRUE(r.ok) << r.error.text();
  {
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(16 + 15 * 19990 + 13);
    file << "3";  // key 33, near the end: in the last piece
  }
  const std::vector<std::string> played = walk(r.script);
  EXPECT_EQ(errorOf(r.script), path.string() + ": changed while it was replayed");
  EXPECT_GT(played.size(), 10000u);
  EXPECT_LT(played.size(), 20000u);
  for (const std::string& input : played) ASSERT_EQ(input.substr(0, 7), "key 32 ") << input;
  fs::remove(path);
}

}  // namespace
