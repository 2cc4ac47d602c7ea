// The replay script parser: what it accepts, and the first bad line of
// everything it refuses, as the tool reports it on stderr.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/replay/script.h"

namespace {

using namespace replay;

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
      "wait 1000000000\n"
      "click cmdExit\n"
      "click lblTitle\n"
      "click lblScroll\n"
      "dump";  // no newline after the last line
  ParseResult r = parseScript(text);
  ASSERT_TRUE(r.ok) << r.error.text();
  EXPECT_EQ(r.script.width, 1366);
  EXPECT_EQ(r.script.height, 768);
  EXPECT_EQ(describe(r.script),
            (std::vector<std::string>{"dump", "click frmIntro", "repeat 38 30 50", "key 32", "wait 1000000000",
                                      "click cmdExit", "click lblTitle", "click lblScroll", "dump"}));
  // A repeat waits between its keys, not after the last.
  EXPECT_EQ(r.script.totalMs, 29 * 50 + 1'000'000'000);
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
  };
  for (const Case& c : cases) {
    ParseResult r = parseScript(c.text);
    ASSERT_TRUE(r.ok) << c.text << ": " << r.error.text();
    EXPECT_EQ(r.script.width, c.width) << c.text;
    EXPECT_EQ(r.script.height, c.height) << c.text;
    EXPECT_TRUE(r.script.commands.empty()) << c.text;
  }
  EXPECT_TRUE(parseScript("wait 0\nkey 0\nkey 255\nrepeat 13 1 0\nrepeat 32 1000000 0\n").ok);
}

TEST(ScriptParser, RefusesMalformedLinesWithTheFirstBadLineNumber) {
  struct Case {
    std::string text;
    std::string error;  // the whole message printed on stderr
  } cases[] = {
      {"wait 10\nwiat 5\n", "line 2: unknown command 'wiat' (display, wait, key, repeat, click, dump)"},
      {"Wait 5", "line 1: unknown command 'Wait' (display, wait, key, repeat, click, dump)"},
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
      // The clock's total: every line within its own cap, the sum past 1e12 ms.
      {"repeat 38 1000000 1000000000", "line 1: the script's waits add up to more than 1000000000000 ms"},
  };
  for (const Case& c : cases) {
    ParseResult r = parseScript(c.text);
    ASSERT_FALSE(r.ok) << "accepted: " << c.text;
    EXPECT_EQ(r.error.text(), c.error);
    EXPECT_TRUE(r.script.commands.empty()) << "a refused script keeps no commands";
  }
}

TEST(ScriptParser, TotalTimeIsCappedAcrossLines) {
  std::string text;
  for (int i = 0; i < 1000; ++i) text += "wait 1000000000\n";
  ParseResult r = parseScript(text);
  ASSERT_TRUE(r.ok) << r.error.text();
  EXPECT_EQ(r.script.totalMs, 1'000'000'000'000);
  text += "# one more\nwait 1\n";
  r = parseScript(text);
  ASSERT_FALSE(r.ok);
  EXPECT_EQ(r.error.text(), "line 1002: the script's waits add up to more than 1000000000000 ms");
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
    ParseResult r = parseScript(text);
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
