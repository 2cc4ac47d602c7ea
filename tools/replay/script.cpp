/*
 * Parses replay script text into a Script, line by line, stopping at the first bad line. Each line
 * loses its CR and comment, must be printable ASCII, and is split into blank-separated tokens by
 * LineParser. The first token picks the command. arity and readNumber check the arguments and
 * write messages, with tokens escaped by quoted. The fail lambda returns the error with the script
 * cleared. The addTime lambda keeps the running total of waits under kMaxScriptMs.
 */
#include "tools/replay/script.h"

#include <array>
#include <charconv>

namespace replay {
namespace {

// clickTarget returns views into this array, so a Click stays valid after the parsed text is gone.
constexpr std::array<std::string_view, 4> kClickTargets = {"frmIntro", "lblTitle", "lblScroll", "cmdExit"};

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// A token as it may appear in a message: short, and with every byte that is
// not printable ASCII written as \xHH, so stderr never gets raw control bytes.
std::string quoted(std::string_view token) {
  // A 40-byte token shows its first 32 bytes, then "...". A tab shows as \x09. Quote and backslash
  // are escaped as well, so the quoting stays unambiguous.
  constexpr std::size_t kShown = 32;
  std::string out = "'";
  for (std::size_t i = 0; i < token.size() && i < kShown; ++i) {
    auto c = static_cast<unsigned char>(token[i]);
    if (c >= 0x20 && c < 0x7F && c != '\'' && c != '\\') {
      out += static_cast<char>(c);
    } else {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  if (token.size() > kShown) out += "...";
  return out + "'";
}

class LineParser {
 public:
  // The tokens are views into line, and through it into the script text, so they last only as long
  // as that text. A blank line gives no tokens.
  explicit LineParser(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size()) {
      while (i < line.size() && isBlank(line[i])) ++i;
      std::size_t start = i;
      while (i < line.size() && !isBlank(line[i])) ++i;
      if (i > start) tokens_.push_back(line.substr(start, i - start));
    }
  }
  const std::vector<std::string_view>& tokens() const { return tokens_; }

 private:
  std::vector<std::string_view> tokens_;
};

// A whole number within [lo, hi], or a message saying why not. Only plain
// decimal digits with an optional minus sign are numbers; from_chars reports
// overflow instead of wrapping.
bool readNumber(std::string_view token, std::string_view what, std::int64_t lo, std::int64_t hi,
                std::int64_t& value, std::string& error) {
  std::int64_t v = 0;
  // from_chars takes a leading minus but no plus sign or spaces. "+5" and "12ab" stop short of the
  // end, so digitsOnly is false.
  auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), v);
  bool digitsOnly = end == token.data() + token.size();
  // A run of digits too long for int64, such as twenty nines, is reported as out of range rather
  // than as not a number.
  if (ec == std::errc::result_out_of_range && digitsOnly) {
    error = std::string(what) + " " + quoted(token) + " is out of range (" + std::to_string(lo) + " to " +
            std::to_string(hi) + ")";
    return false;
  }
  if (ec != std::errc() || !digitsOnly) {
    error = std::string(what) + " " + quoted(token) + " is not a whole number";
    return false;
  }
  // For example, "wait 1000000001" gives "wait 1000000001 is out of range (0 to 1000000000)".
  if (v < lo || v > hi) {
    error = std::string(what) + " " + std::to_string(v) + " is out of range (" + std::to_string(lo) + " to " +
            std::to_string(hi) + ")";
    return false;
  }
  value = v;
  return true;
}

// Checks the argument count; the command name is tokens[0].
bool arity(const std::vector<std::string_view>& tokens, std::size_t args, std::string_view usage,
           std::string& error) {
  if (tokens.size() == args + 1) return true;
  // For example, "dump x" gives "dump takes 0 arguments (dump), got 1".
  error = std::string(tokens[0]) + " takes " + std::to_string(args) + (args == 1 ? " argument" : " arguments") +
          " (" + std::string(usage) + "), got " + std::to_string(tokens.size() - 1);
  return false;
}

}  // namespace

std::string_view clickTarget(std::string_view name) {
  for (std::string_view t : kClickTargets)
    if (t == name) return t;
  return {};
}

ParseResult parseScript(std::string_view text) {
  ParseResult result;
  Script& script = result.script;
  bool commandSeen = false;
  std::int64_t lineNumber = 0;
  std::size_t pos = 0;
  auto fail = [&](std::string message) {
    result.ok = false;
    result.error = {lineNumber, std::move(message)};
    // Clearing the script keeps a failed result from carrying the commands parsed before the bad
    // line.
    result.script = {};
    return result;
  };
  auto addTime = [&](std::int64_t ms) {
    // Each term is at most kMaxRepeatCount * kMaxWaitMs (1e15), and the total
    // stays at most kMaxScriptMs (1e12) before it, so the sum cannot overflow.
    script.totalMs += ms;
    // The total is checked after each addition, so the line that first pushes it past the cap is
    // the one reported.
    return script.totalMs <= kMaxScriptMs;
  };
  const std::string tooLong =
      "the script's waits add up to more than " + std::to_string(kMaxScriptMs) + " ms";

  // The byte-order mark is dropped only at the very start of the text.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a byte-order mark some editors write

  while (pos < text.size()) {
    ++lineNumber;
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    // On the last line pos can pass the end of the text, which ends the loop. A final newline
    // therefore adds no empty line.
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // CRLF endings
    // The comment is cut off before the byte check, so anything may follow a #.
    if (std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);

    for (char c : line) {
      auto u = static_cast<unsigned char>(c);
      // Only a CR at the end of the line was removed, so a CR inside a line fails here.
      if ((u < 0x20 && c != '\t') || u >= 0x7F)
        return fail("unexpected byte " + quoted(std::string_view(&c, 1)) + " (scripts are plain ASCII text)");
    }
    LineParser parser(line);
    const auto& t = parser.tokens();
    if (t.empty()) continue;

    std::string error;
    std::string_view name = t[0];
    if (name == "display") {
      // Blank and comment lines leave commandSeen false, so display may follow them, but a second
      // display fails.
      if (commandSeen) return fail("display must come before any other command");
      if (!arity(t, 2, "display W H", error)) return fail(error);
      std::int64_t w = 0, h = 0;
      if (!readNumber(t[1], "display width", rt::kMinLogicalWidth, rt::kMaxLogicalWidth, w, error) ||
          !readNumber(t[2], "display height", rt::kMinLogicalHeight, rt::kMaxLogicalHeight, h, error))
        return fail(error);
      script.width = static_cast<int>(w);
      script.height = static_cast<int>(h);
    } else if (name == "wait") {
      std::int64_t ms = 0;
      if (!arity(t, 1, "wait MS", error) || !readNumber(t[1], "wait", 0, kMaxWaitMs, ms, error)) return fail(error);
      if (!addTime(ms)) return fail(tooLong);
      script.commands.push_back(Wait{ms});
    } else if (name == "key") {
      std::int64_t vk = 0;
      if (!arity(t, 1, "key VK", error) || !readNumber(t[1], "key code", 0, kMaxKeyCode, vk, error))
        return fail(error);
      script.commands.push_back(Key{static_cast<int>(vk)});
    } else if (name == "repeat") {
      std::int64_t vk = 0, n = 0, ms = 0;
      if (!arity(t, 3, "repeat VK N MS", error) || !readNumber(t[1], "key code", 0, kMaxKeyCode, vk, error) ||
          !readNumber(t[2], "repeat count", 1, kMaxRepeatCount, n, error) ||
          !readNumber(t[3], "repeat interval", 0, kMaxWaitMs, ms, error))
        return fail(error);
      // N keys take N - 1 intervals. For example, "repeat 65 3 100" adds 200 ms, and a count of 1
      // adds nothing.
      if (!addTime((n - 1) * ms)) return fail(tooLong);
      script.commands.push_back(Repeat{static_cast<int>(vk), n, ms});
    } else if (name == "click") {
      if (!arity(t, 1, "click NAME", error)) return fail(error);
      std::string_view target = clickTarget(t[1]);
      if (target.empty())
        return fail("click target " + quoted(t[1]) + " is not one of frmIntro, lblTitle, lblScroll, cmdExit");
      script.commands.push_back(Click{target});
    } else if (name == "dump") {
      if (!arity(t, 0, "dump", error)) return fail(error);
      script.commands.push_back(Dump{});
    } else {
      return fail("unknown command " + quoted(name) + " (display, wait, key, repeat, click, dump)");
    }
    commandSeen = true;
  }
  return result;
}

}  // namespace replay
