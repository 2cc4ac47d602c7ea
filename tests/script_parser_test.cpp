// The replay script parser: what it accepts, and the first bad line of
// everything it refuses, as the tool reports it on stderr; the caps on the
// whole script; and the same results from text read a piece at a time,
// holding only the commands kept.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/script_pieces.h"
#include "recording/script.h"
#include "recording/timeline.h"
#include "tests/support/game_names.h"

namespace {

using namespace recording;

std::string describe(const Command& c) {
  struct Describe {
    std::string operator()(const Wait& w) const { return "wait " + std::to_string(w.ms); }
    std::string operator()(const Key& k) const { return "key " + std::to_string(k.keyCode); }
    std::string operator()(const Repeat& r) const {
      return "repeat " + std::to_string(r.keyCode) + " " + std::to_string(r.count) + " " + std::to_string(r.ms);
    }
    std::string operator()(const Click& c) const { return "click " + std::string(c.target); }
    std::string operator()(const Dump&) const { return "dump"; }
  };
  return std::visit(Describe{}, c);
}

std::vector<std::string> describe(const Script& s) {
  std::vector<std::string> out;
  for (const Command& c : s.commands) out.push_back(describe(c));
  return out;
}

using scripttest::parseInPieces;

// Whole text or any pieces, it is one parse: the same script or error.
void expectSameInPieces(std::string_view text, const ParseResult& whole,
                        std::vector<std::size_t> pieces = {1, 2, 7, 4096}) {
  for (std::size_t piece : pieces) {
    const ParseResult r = parseInPieces(text, piece);
    const std::string context = "in pieces of " + std::to_string(piece) + ": " + std::string(text.substr(0, 60));
    ASSERT_EQ(r.ok, whole.ok) << context;
    EXPECT_FALSE(r.unreadable) << context;
    if (!r.ok) {
      EXPECT_EQ(r.error.text(), whole.error.text()) << context;
      continue;
    }
    EXPECT_EQ(describe(r.script), describe(whole.script)) << context;
    EXPECT_EQ(r.script.width, whole.script.width) << context;
    EXPECT_EQ(r.script.height, whole.script.height) << context;
    EXPECT_EQ(r.script.totalMs, whole.script.totalMs) << context;
    EXPECT_EQ(r.script.inputs, whole.script.inputs) << context;
    EXPECT_EQ(r.script.dumps, whole.script.dumps) << context;
  }
}

std::string repeated(std::string_view line, std::int64_t times) {
  std::string text;
  text.reserve(line.size() * static_cast<std::size_t>(times));
  for (std::int64_t i = 0; i < times; ++i) text += line;
  return text;
}

TEST(ScriptParser, ReadsEveryCommandWithCommentsBlankLinesAndCrlf) {
  std::string text =
      "# a comment and a blank line may come before display\r\n"
      "\r\n"
      "  display\t1366   768  # trailing comment\r\n"
      "dump\r\n"
      "click frmIntro\n"
      "repeat 38 30 50\n"
      "\t\n"
      "key 32\n"
      "wait 999998550\n"
      "click cmdExit\n"
      "click lblTitle\n"
      "click lblScroll\n"
      "dump";  // no newline after the last line
  ParseResult r = parseScript(text, testsupport::kGameNames);
  ASSERT_TRUE(r.ok) << r.error.text();
  EXPECT_EQ(r.script.width, 1366);
  EXPECT_EQ(r.script.height, 768);
  EXPECT_EQ(describe(r.script),
            (std::vector<std::string>{"dump", "click frmIntro", "repeat 38 30 50", "key 32", "wait 999998550",
                                      "click cmdExit", "click lblTitle", "click lblScroll", "dump"}));
  // A repeat waits between its keys, not after the last: the waits come to
  // the cap exactly.
  EXPECT_EQ(r.script.totalMs, 29 * 50 + 999'998'550);
  EXPECT_EQ(r.script.totalMs, kMaxScriptMs);
  EXPECT_EQ(r.script.inputs, 30 + 1 + 4);
  EXPECT_EQ(r.script.dumps, 2);
  expectSameInPieces(text, r);
}

TEST(ScriptParser, DefaultsAndLimitsThatAreAccepted) {
  struct Case {
    std::string text;
    int width, height;
  } cases[] = {
      {"", 800, 600},
      {"# only a comment\n\n", 800, 600},
      {"\xEF\xBB\xBF" "display 8 8\n", 8, 8},  // a byte-order mark is skipped
      {"display 2184 2176\n", 2184, 2176},
      {"display 0960 0540\n", 960, 540},
      {"# a line at the cap\n#" + std::string(kMaxLineBytes - 1, 'x') + "\n", 800, 600},
      {"display 40 30\r\n#" + std::string(kMaxLineBytes - 2, 'x') + "\r\n", 40, 30},
  };
  for (const Case& c : cases) {
    ParseResult r = parseScript(c.text, testsupport::kGameNames);
    ASSERT_TRUE(r.ok) << c.text << ": " << r.error.text();
    EXPECT_EQ(r.script.width, c.width) << c.text;
    EXPECT_EQ(r.script.height, c.height) << c.text;
    EXPECT_TRUE(r.script.commands.empty()) << c.text;
    expectSameInPieces(c.text, r);
  }
  EXPECT_TRUE(parseScript("wait 0\nkey 0\nkey 255\nrepeat 13 1 0\nrepeat 32 1000000 0\nwait 1000000000\n", testsupport::kGameNames).ok);
}

TEST(ScriptParser, RefusesMalformedLinesWithTheFirstBadLineNumber) {
  struct Case {
    std::string text;
    std::string error;  // the whole message printed on stderr
  } cases[] = {
      {"wait 10\nwiat 5\n", "line 2: unknown command 'wiat' (display, calm, wait, key, repeat, click, dump)"},
      {"Wait 5", "line 1: unknown command 'Wait' (display, calm, wait, key, repeat, click, dump)"},
      {"dump\ndisplay 800 600", "line 2: display must come before any other command"},
      {"display 800 600\ndisplay 800 600", "line 2: display must come before any other command"},
      {"display 800", "line 1: display takes 2 arguments (display W H), got 1"},
      {"display 2185 600", "line 1: display width 2185 is out of range (8 to 2184)"},
      {"display 800 2177", "line 1: display height 2177 is out of range (8 to 2176)"},
      {"display 0 600", "line 1: display width 0 is out of range (8 to 2184)"},
      {"display 800 -1", "line 1: display height -1 is out of range (8 to 2176)"},
      {"display 800 7", "line 1: display height 7 is out of range (8 to 2176)"},
      {"wait", "line 1: wait takes 1 argument (wait MS), got 0"},
      {"wait 10 20", "line 1: wait takes 1 argument (wait MS), got 2"},
      {"wait -1", "line 1: wait -1 is out of range (0 to 1000000000)"},
      {"wait 1000000001", "line 1: wait 1000000001 is out of range (0 to 1000000000)"},
      {"wait 99999999999999999999999",
       "line 1: wait '99999999999999999999999' is out of range (0 to 1000000000)"},
      {"wait -99999999999999999999999",
       "line 1: wait '-99999999999999999999999' is out of range (0 to 1000000000)"},
      {"wait 1e3", "line 1: wait '1e3' is not a whole number"},
      {"wait 0x10", "line 1: wait '0x10' is not a whole number"},
      {"wait +5", "line 1: wait '+5' is not a whole number"},
      {"wait 5ms", "line 1: wait '5ms' is not a whole number"},
      {"wait 2.5", "line 1: wait '2.5' is not a whole number"},
      {"wait -", "line 1: wait '-' is not a whole number"},
      {"key 256", "line 1: key code 256 is out of range (0 to 255)"},
      {"key -1", "line 1: key code -1 is out of range (0 to 255)"},
      {"key up", "line 1: key code 'up' is not a whole number"},
      {"key", "line 1: key takes 1 argument (key VK), got 0"},
      {"repeat 38 30", "line 1: repeat takes 3 arguments (repeat VK N MS), got 2"},
      {"repeat 38 0 50", "line 1: repeat count 0 is out of range (1 to 1000000)"},
      {"repeat 38 1000001 1", "line 1: repeat count 1000001 is out of range (1 to 1000000)"},
      {"repeat 38 30 -1", "line 1: repeat interval -1 is out of range (0 to 1000000000)"},
      {"repeat 300 1 1", "line 1: key code 300 is out of range (0 to 255)"},
      {"click", "line 1: click takes 1 argument (click NAME), got 0"},
      {"click frmBattle", "line 1: click target 'frmBattle' is not one of frmIntro, lblTitle, lblScroll, cmdExit"},
      {"click cmdexit", "line 1: click target 'cmdexit' is not one of frmIntro, lblTitle, lblScroll, cmdExit"},
      {"click frmIntro now", "line 1: click takes 1 argument (click NAME), got 2"},
      {"dump all", "line 1: dump takes 0 arguments (dump), got 1"},
      // Bytes that have no place in a script, shown escaped in the message.
      {std::string("wait 10\0", 8), "line 1: unexpected byte '\\x00' (scripts are plain ASCII text)"},
      {"wait 10\r\r\n", "line 1: unexpected byte '\\x0d' (scripts are plain ASCII text)"},
      {"dump\nwait\xff 1", "line 2: unexpected byte '\\xff' (scripts are plain ASCII text)"},
      {"\xEF\xBB\xBF\xEF\xBB\xBF" "dump", "line 1: unexpected byte '\\xef' (scripts are plain ASCII text)"},
      // Long tokens are cut short in the message.
      {"click " + std::string(100, 'x'),
       "line 1: click target '" + std::string(32, 'x') + "...' is not one of frmIntro, lblTitle, lblScroll, cmdExit"},
      // The clock's total: every line within its own cap, the sum past 1e9 ms.
      {"repeat 38 1000000 1000000000", "line 1: the script's waits add up to more than 1000000000 ms"},
  };
  for (const Case& c : cases) {
    ParseResult r = parseScript(c.text, testsupport::kGameNames);
    ASSERT_FALSE(r.ok) << "accepted: " << c.text;
    EXPECT_FALSE(r.unreadable);
    EXPECT_EQ(r.error.text(), c.error);
    EXPECT_TRUE(r.script.commands.empty()) << "a refused script keeps no commands";
    expectSameInPieces(c.text, r);
  }
}

// What a script may ask for is capped, so that any script accepted ends in
// reasonable time and memory; a script past a cap is refused on the line
// that passes it, before anything runs. Its length is not capped.
TEST(ScriptParser, CapsOfTheWholeScriptRefuseOnTheLineThatPassesThem) {
  const std::string key = "repeat 32 1000000 0\n";     // a million keys at one instant
  const std::string spread = "repeat 32 1000000 1\n";  // a million keys, one a millisecond
  struct Case {
    const char* what;
    std::string text;
    std::string error;
  } cases[] = {
      {"a line past the line cap", "dump\n#" + std::string(kMaxLineBytes, 'x') + "\ndump\n",
       "line 2: the line is longer than 4096 bytes"},
      {"a last line past it, without a newline", "dump\n#" + std::string(kMaxLineBytes, 'x'),
       "line 2: the line is longer than 4096 bytes"},
      {"the waits past their cap by 1 ms", "wait 1000000000\n# fine so far\nwait 1\n",
       "line 3: the script's waits add up to more than 1000000000 ms"},
      {"a click at the instant of ten million keys", repeated(key, 10) + "click frmIntro\n",
       "line 11: the script sends more than 10000000 keys and clicks at one instant"},
      {"a key there, after a wait of nothing", "wait 5\n" + repeated(key, 10) + "wait 0\nkey 13\n",
       "line 13: the script sends more than 10000000 keys and clicks at one instant"},
      {"a spread repeat's first key joins the instant",
       repeated(key, 9) + repeated("key 32\n", 1'000'000) + "repeat 32 2 1\n",
       "line 1000010: the script sends more than 10000000 keys and clicks at one instant"},
      {"repeats past their cap on keys", "click frmIntro\n" + repeated(spread + "wait 1\n", 11),
       "line 22: the script's repeats send more than 10000000 keys"},
      {"one dump past the cap", repeated("dump\n", kMaxDumps + 1),
       "line 100001: the script asks for more than 100000 dumps"},
  };
  for (const Case& c : cases) {
    const ParseResult r = parseScript(c.text, testsupport::kGameNames);
    ASSERT_FALSE(r.ok) << "accepted " << c.what;
    EXPECT_EQ(r.error.text(), c.error) << c.what;
    EXPECT_TRUE(r.script.commands.empty()) << c.what;
    expectSameInPieces(c.text, r, {4093});
  }

  // Just at every cap is fine: ten million keys and clicks at one instant,
  // ten million sent by repeats, the dumps and the waits.
  const std::string atTheCaps = repeated(key, 9) + repeated("key 32\n", 999'999) + "click frmIntro\n" +
                                "wait 1\n" + spread + repeated("dump\n", kMaxDumps) + "wait 999000000\n";
  ParseResult r = parseScript(atTheCaps, testsupport::kGameNames);
  ASSERT_TRUE(r.ok) << r.error.text();
  EXPECT_EQ(r.script.inputs, 11'000'000);
  EXPECT_EQ(r.script.dumps, kMaxDumps);
  EXPECT_EQ(r.script.totalMs, kMaxScriptMs);
}

// Read a piece at a time, a script costs the memory of the commands it
// keeps, whatever the text around them, and reading stops at the first
// error: nothing is read past a cap.
TEST(ScriptParser, ReadsAPieceAtATimeKeepingOnlyTheCommands) {
  // A reader of `total` bytes of `line` over and over (and then `tail`),
  // that counts the bytes it handed out.
  std::int64_t handed = 0;
  auto endless = [&handed](std::string line, std::int64_t total, std::string tail = "") {
    handed = 0;
    return [&handed, line, total, tail](char* buffer, std::size_t size) -> std::ptrdiff_t {
      std::size_t n = 0;
      for (; n < size && handed < total + static_cast<std::int64_t>(tail.size()); ++n, ++handed)
        buffer[n] = handed < total ? line[static_cast<std::size_t>(handed) % line.size()]
                                   : tail[static_cast<std::size_t>(handed - total)];
      return static_cast<std::ptrdiff_t>(n);
    };
  };
  constexpr std::int64_t kChunk = 64 * 1024;  // what the parser asks for at most at once

  // A 100 MB script of long waits: refused at the waits cap, after reading
  // just past it.
  ParseResult r = parseScript(endless("wait 1000\n", 100'000'000), testsupport::kGameNames);
  EXPECT_EQ(r.error.text(), "line 1000001: the script's waits add up to more than 1000000000 ms");
  EXPECT_LE(handed, 10'000'010 + kChunk);
  EXPECT_EQ(r.script.commands.capacity(), 0u) << "a refused script keeps nothing";

  // Bytes without end and without a newline (/dev/zero): refused at the
  // line cap on the first read.
  r = parseScript(endless(std::string(1, '\0'), INT64_MAX / 2), testsupport::kGameNames);
  EXPECT_EQ(r.error.text(), "line 1: the line is longer than 4096 bytes");
  EXPECT_LE(handed, kChunk);

  // A script of 20 MB, all comments but its last three lines: what it
  // keeps is its three commands.
  const std::string comment = "# " + std::string(60, '-') + "\n", commands = "dump\nwait 100\nkey 32\n";
  const std::int64_t comments = 20'000'000 / comment.size() * comment.size();
  r = parseScript(endless(comment, comments, commands), testsupport::kGameNames);
  ASSERT_TRUE(r.ok) << r.error.text();
  EXPECT_GT(handed, comments);
  EXPECT_EQ(describe(r.script), (std::vector<std::string>{"dump", "wait 100", "key 32"}));
  EXPECT_LE(r.script.commands.capacity() * sizeof(Command), 4 * sizeof(Command));
}

// A recording of five hours of held fire (a key every 33 ms: 8.6 MB, past
// any cap on the text a script once had) is read as a stream: checked
// whole first, then its commands come from a second reading as they are
// needed, none of them kept in the script. A file that changes between the
// two readings says so instead of playing something else.
TEST(ScriptParser, AFileOfAnyLengthIsReadAsAStream) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("korvanth_stream_" + std::to_string(::getpid()) + ".replay");
  constexpr std::int64_t kKeys = 570'000;
  {
    std::ofstream file(path, std::ios::binary);
    file << "display 960 540\nclick frmIntro\n" << repeated("wait 33\nkey 32\n", kKeys) << "dump\n";
  }
  ASSERT_GT(std::filesystem::file_size(path), 8u << 20);
  ParseResult r = parseScriptFile(path.string(), testsupport::kGameNames);
  ASSERT_TRUE(r.ok) << r.error.text();
  EXPECT_EQ(r.script.width, 960);
  EXPECT_EQ(r.script.totalMs, 33 * kKeys);
  EXPECT_EQ(r.script.inputs, kKeys + 1);
  EXPECT_EQ(r.script.commands.capacity(), 0u);
  ASSERT_TRUE(r.script.source);
  Timeline timeline(r.script);
  rt::TimedInput in;
  std::int64_t keys = 0, dumps = 0, last = 0;
  while (timeline.next(in)) {
    keys += in.kind == rt::TimedInput::Key;
    dumps += in.kind == rt::TimedInput::Dump;
    last = in.at;
  }
  EXPECT_EQ(keys, kKeys);
  EXPECT_EQ(dumps, 1);
  EXPECT_EQ(last, 33 * kKeys);
  EXPECT_EQ(r.script.source->error(), "");

  // Changed after the check: the second reading stops at the piece that
  // differs, before its commands run.
  r = parseScriptFile(path.string(), testsupport::kGameNames);
  ASSERT_TRUE(r.ok);
  {
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(16 + 15 + 15 * 1000);
    file << "wiat";
  }
  Timeline changed(r.script);
  keys = 0;
  while (changed.next(in)) keys += in.kind == rt::TimedInput::Key;
  EXPECT_LT(keys, 1000);
  EXPECT_EQ(r.script.source->error(), path.string() + ": changed while it was replayed");
  std::filesystem::remove(path);
}

// A read that fails is an unreadable script, never its end: the tool must
// not run what it got so far.
TEST(ScriptParser, AFailedReadIsReportedNotTakenForTheEnd) {
  struct Case {
    const char* what;
    std::string before;  // what reads give before one fails
    bool unreadable;
    std::string error;
  } cases[] = {
      {"at once", "", true, "reading failed"},
      {"in the middle of a line", "click frmIntro\ndump\nwait 10\nke", true, "reading failed"},
      {"after whole lines", "click frmIntro\ndump\n", true, "reading failed"},
      {"after a bad line, which is reported and ends the reading", "dump\nwiat 5\ndump\n", false,
       "line 2: unknown command 'wiat' (display, calm, wait, key, repeat, click, dump)"},
  };
  for (const Case& c : cases) {
    std::size_t at = 0;
    int readsAfterTheText = 0;
    const ParseResult r = parseScript([&](char* buffer, std::size_t size) -> std::ptrdiff_t {
      if (at == c.before.size()) {
        ++readsAfterTheText;
        return -1;
      }
      const std::size_t n = std::min<std::size_t>({3, size, c.before.size() - at});
      std::memcpy(buffer, c.before.data() + at, n);
      at += n;
      return static_cast<std::ptrdiff_t>(n);
    }, testsupport::kGameNames);
    ASSERT_FALSE(r.ok) << c.what;
    EXPECT_EQ(r.unreadable, c.unreadable) << c.what;
    EXPECT_EQ(c.unreadable ? r.error.message : r.error.text(), c.error) << c.what;
    EXPECT_TRUE(r.script.commands.empty()) << c.what;
    EXPECT_EQ(readsAfterTheText, c.unreadable ? 1 : 0) << c.what;
  }
}

// Arbitrary bytes, built from script-like pieces and raw noise, always give a
// script or an error on a line that exists; never a crash (run this under the
// sanitizer build for the full value of it).
TEST(ScriptParser, AnyBytesGiveAScriptOrAnErrorOnAnExistingLine) {
  const std::vector<std::string> pieces = {
      "wait ", "key ", "repeat ", "click ", "dump", "display ", "#", "\n", "\r\n", "\r", " ", "\t", "-",
      "0", "9", "2184", "99999999999999999999", "1000000000", "cmdExit", std::string(1, '\0'), "\xff", "\xef\xbb\xbf"};
  std::uint64_t state = 0x853c49e6748fea9bULL;
  auto next = [&state] {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::uint32_t>(state >> 33);
  };
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    int parts = static_cast<int>(next() % 40);
    for (int i = 0; i < parts; ++i) {
      if (next() % 4 == 0)
        text += static_cast<char>(next() & 0xFF);
      else
        text += pieces[next() % pieces.size()];
    }
    ParseResult r = parseScript(text, testsupport::kGameNames);
    expectSameInPieces(text, r, {1 + next() % 5});
    std::int64_t lines = 1;
    for (char c : text) lines += c == '\n';
    if (r.ok) {
      EXPECT_GE(r.script.width, rt::kMinLogicalWidth);
      EXPECT_LE(r.script.width, rt::kMaxLogicalWidth);
      EXPECT_LE(r.script.totalMs, kMaxScriptMs);
    } else {
      EXPECT_GE(r.error.line, 1);
      EXPECT_LE(r.error.line, lines);
      EXPECT_FALSE(r.error.message.empty());
    }
  }
}

}  // namespace
