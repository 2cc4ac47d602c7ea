#include "recording/script.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <utility>

#include "runtime/system/files.h"

namespace recording {
namespace {

constexpr std::array<std::string_view, 4> kClickTargets = {"frmIntro", "lblTitle", "lblScroll", "cmdExit"};

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string quoted(std::string_view token, std::size_t shownBytes) {
  std::string out = "'";
  for (std::size_t i = 0; i < token.size() && i < shownBytes; ++i) {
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
  if (token.size() > shownBytes) out += "...";
  return out + "'";
}

namespace {

class LineParser {
 public:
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
  auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), v);
  bool digitsOnly = end == token.data() + token.size();
  if (ec == std::errc::result_out_of_range && digitsOnly) {
    error = std::string(what) + " " + quoted(token) + " is out of range (" + std::to_string(lo) + " to " +
            std::to_string(hi) + ")";
    return false;
  }
  if (ec != std::errc() || !digitsOnly) {
    error = std::string(what) + " " + quoted(token) + " is not a whole number";
    return false;
  }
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
  error = std::string(tokens[0]) + " takes " + std::to_string(args) + (args == 1 ? " argument" : " arguments") +
          " (" + std::string(usage) + "), got " + std::to_string(tokens.size() - 1);
  return false;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";  // some editors write it
constexpr std::size_t kReadChunk = 64 * 1024;

// Takes the text in pieces of any size and parses it a line at a time. A
// line that ends inside a piece is parsed where it lies; only a line cut by
// the end of a piece is copied, into `pending_`, which the line cap keeps
// small.
class Parser {
 public:
  // Without `keep` the commands are checked and counted, not kept: a
  // file's first reading.
  explicit Parser(bool keep = true) : keep_(keep) {}

  // False once the script is refused: nothing further is needed.
  bool feed(std::string_view piece) {
    if (!result_.ok) return false;
    while (!piece.empty()) {
      const std::size_t newline = piece.find('\n');
      const std::string_view part = piece.substr(0, newline);
      if (pending_.size() + part.size() > static_cast<std::size_t>(kMaxLineBytes))
        return fail(lineNumber_ + 1, "the line is longer than " + std::to_string(kMaxLineBytes) + " bytes");
      if (newline == std::string_view::npos) {
        pending_.append(part);
        break;
      }
      piece.remove_prefix(newline + 1);
      ++lineNumber_;
      if (pending_.empty()) {
        if (!line(part)) return false;
      } else {
        pending_.append(part);
        if (!line(pending_)) return false;
        pending_.clear();
      }
    }
    return true;
  }

  // The commands kept so far, handed over (a file's second reading takes
  // them a piece at a time).
  void takeCommands(std::vector<Command>& out) {
    out.clear();
    out.swap(result_.script.commands);
  }
  bool ok() const { return result_.ok; }
  const ParseError& error() const { return result_.error; }

  // The end of the text: the last line may lack its newline.
  ParseResult finish() {
    if (result_.ok && !pending_.empty()) {
      ++lineNumber_;
      line(pending_);
    }
    return std::move(result_);
  }

  ParseResult unreadable(std::string reason) {
    fail(0, std::move(reason));
    result_.unreadable = true;
    return std::move(result_);
  }

 private:
  bool fail(std::int64_t lineNumber, std::string message) {
    result_.ok = false;
    result_.error = {lineNumber, std::move(message)};
    result_.script = {};
    return false;
  }
  bool fail(std::string message) { return fail(lineNumber_, std::move(message)); }

  // One whole line, without its newline.
  bool line(std::string_view text) {
    Script& script = result_.script;
    if (lineNumber_ == 1 && text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);  // CRLF endings
    if (std::size_t hash = text.find('#'); hash != std::string_view::npos) text = text.substr(0, hash);

    for (char c : text) {
      auto u = static_cast<unsigned char>(c);
      if ((u < 0x20 && c != '\t') || u >= 0x7F)
        return fail("unexpected byte " + quoted(std::string_view(&c, 1)) + " (scripts are plain ASCII text)");
    }
    LineParser parser(text);
    const auto& t = parser.tokens();
    if (t.empty()) return true;

    std::string error;
    std::string_view name = t[0];
    if (name == "display") {
      if (displaySeen_ || drivingSeen_) return fail("display must come before any other command");
      if (!arity(t, 2, "display W H", error)) return fail(error);
      std::int64_t w = 0, h = 0;
      if (!readNumber(t[1], "display width", rt::kMinLogicalWidth, rt::kMaxLogicalWidth, w, error) ||
          !readNumber(t[2], "display height", rt::kMinLogicalHeight, rt::kMaxLogicalHeight, h, error))
        return fail(error);
      script.width = static_cast<int>(w);
      script.height = static_cast<int>(h);
      displaySeen_ = true;
    } else if (name == "calm") {
      // Like the display, how the game is shown: it goes before the commands
      // that drive the game, either side of the display.
      if (drivingSeen_) return fail("calm must come before any other command but display");
      if (!arity(t, 0, "calm", error)) return fail(error);
      script.calm = true;
    } else if (name == "wait") {
      std::int64_t ms = 0;
      if (!arity(t, 1, "wait MS", error) || !readNumber(t[1], "wait", 0, kMaxWaitMs, ms, error)) return fail(error);
      if (!addTime(ms)) return false;
      if (ms > 0) atOnce_ = 0;
      keep(Wait{ms});
    } else if (name == "key") {
      std::int64_t vk = 0;
      if (!arity(t, 1, "key VK", error) || !readNumber(t[1], "key code", 0, kMaxKeyCode, vk, error))
        return fail(error);
      if (!addInputs(1)) return false;
      keep(Key{static_cast<int>(vk)});
    } else if (name == "repeat") {
      std::int64_t vk = 0, n = 0, ms = 0;
      if (!arity(t, 3, "repeat VK N MS", error) || !readNumber(t[1], "key code", 0, kMaxKeyCode, vk, error) ||
          !readNumber(t[2], "repeat count", 1, kMaxRepeatCount, n, error) ||
          !readNumber(t[3], "repeat interval", 0, kMaxWaitMs, ms, error))
        return fail(error);
      // With no interval its keys come at one instant; with one, its first
      // joins the instant under way and its last begins a new one.
      if (!addTime((n - 1) * ms) || !addInputs(ms == 0 ? n : 1)) return false;
      if (ms > 0 && n > 1) atOnce_ = 1;
      result_.script.inputs += n - (ms == 0 ? n : 1);
      if ((repeatKeys_ += n) > kMaxRepeatKeys)
        return fail("the script's repeats send more than " + std::to_string(kMaxRepeatKeys) + " keys");
      keep(Repeat{static_cast<int>(vk), n, ms});
    } else if (name == "click") {
      if (!arity(t, 1, "click NAME", error)) return fail(error);
      std::string_view target = clickTarget(t[1]);
      if (target.empty())
        return fail("click target " + quoted(t[1]) + " is not one of frmIntro, lblTitle, lblScroll, cmdExit");
      if (!addInputs(1)) return false;
      keep(Click{target});
    } else if (name == "dump") {
      if (!arity(t, 0, "dump", error)) return fail(error);
      if (++script.dumps > kMaxDumps) return fail("the script asks for more than " + std::to_string(kMaxDumps) + " dumps");
      keep(Dump{});
    } else {
      return fail("unknown command " + quoted(name) + " (display, calm, wait, key, repeat, click, dump)");
    }
    if (name != "display" && name != "calm") drivingSeen_ = true;
    return true;
  }

  // Each term is at most kMaxRepeatCount * kMaxWaitMs (1e15) and the totals
  // stay within their caps before it, so the sums cannot overflow.
  bool addTime(std::int64_t ms) {
    result_.script.totalMs += ms;
    if (result_.script.totalMs <= kMaxScriptMs) return true;
    return fail("the script's waits add up to more than " + std::to_string(kMaxScriptMs) + " ms");
  }
  // `n` keys or clicks at the instant under way.
  bool addInputs(std::int64_t n) {
    result_.script.inputs += n;
    atOnce_ += n;
    if (atOnce_ <= kMaxInputsAtOnce) return true;
    return fail("the script sends more than " + std::to_string(kMaxInputsAtOnce) +
                " keys and clicks at one instant");
  }
  void keep(const Command& c) {
    if (keep_) result_.script.commands.push_back(c);
  }

  bool keep_ = true;
  ParseResult result_;
  std::string pending_;  // the start of a line not ended yet
  std::int64_t atOnce_ = 0;      // keys and clicks since the last wait that moved the clock
  std::int64_t repeatKeys_ = 0;  // keys sent by repeats
  std::int64_t lineNumber_ = 0;  // lines ended so far
  bool displaySeen_ = false;
  bool drivingSeen_ = false;  // a command that drives the game
};

}  // namespace

std::string_view clickTarget(std::string_view name) {
  for (std::string_view t : kClickTargets)
    if (t == name) return t;
  return {};
}

ParseResult parseScript(std::string_view text) {
  Parser parser;
  parser.feed(text);
  return parser.finish();
}

ParseResult parseScript(const ReadFunction& read) {
  Parser parser;
  std::vector<char> buffer(kReadChunk);
  while (true) {
    const std::ptrdiff_t n = read(buffer.data(), buffer.size());
    if (n < 0) return parser.unreadable("reading failed");
    if (n == 0 || !parser.feed({buffer.data(), std::min(static_cast<std::size_t>(n), buffer.size())})) break;
  }
  return parser.finish();
}

namespace {

// A checked script file read again from where its text begins, a piece at
// a time as the commands are needed: what it holds is one piece's commands.
class FileCommands : public CommandSource {
 public:
  FileCommands(int fd, bool owned, std::string name) : fd_(fd), owned_(owned), name_(std::move(name)) {}
  ~FileCommands() override {
    if (owned_) rt::files::close(fd_);
  }

  bool next(Command& out) override {
    while (at_ == commands_.size()) {
      if (ended_ || !refill()) return false;
    }
    out = commands_[at_++];
    return true;
  }
  const std::string& error() const override { return error_; }

 private:
  bool refill() {
    at_ = 0;
    const std::ptrdiff_t n = rt::files::read(fd_, buffer_.data(), buffer_.size());
    if (n < 0) return stop(std::strerror(errno));
    if (n == 0) {
      ended_ = true;
      ParseResult last = parser_.finish();
      if (!last.ok) return stop("changed while it was replayed: " + last.error.text());
      commands_.swap(last.script.commands);
      return true;
    }
    const bool ok = parser_.feed({buffer_.data(), static_cast<std::size_t>(n)});
    parser_.takeCommands(commands_);
    if (!ok) return stop("changed while it was replayed: " + parser_.error().text());
    return true;
  }
  bool stop(std::string why) {
    ended_ = true;
    commands_.clear();
    error_ = name_ + ": " + std::move(why);
    return false;
  }

  int fd_;
  bool owned_;
  std::string name_;
  Parser parser_;
  std::vector<char> buffer_ = std::vector<char>(kReadChunk);
  std::vector<Command> commands_;
  std::size_t at_ = 0;
  bool ended_ = false;
  std::string error_;
};

}  // namespace

ParseResult parseScriptFile(const std::string& path) {
  const bool standardInput = path == "-";
  const int fd = standardInput ? rt::files::kStandardInput : rt::files::openForReading(path);
  if (fd < 0) return Parser().unreadable(std::strerror(errno));
  // Where the text begins (standard input may be part way into a file), or
  // -1: a pipe, read once and kept.
  const std::int64_t start = rt::files::position(fd);
  int readError = 0;
  const auto read = [&](char* buffer, std::size_t size) -> std::ptrdiff_t {
    const std::ptrdiff_t n = rt::files::read(fd, buffer, size);
    if (n < 0) readError = errno;
    return n;
  };
  ParseResult result;
  if (start < 0) {
    result = parseScript(read);
  } else {
    Parser checker(false);
    std::vector<char> buffer(kReadChunk);
    while (true) {
      const std::ptrdiff_t n = read(buffer.data(), buffer.size());
      if (n < 0) {
        result = checker.unreadable("reading failed");
        break;
      }
      if (n == 0 || !checker.feed({buffer.data(), static_cast<std::size_t>(n)})) {
        result = checker.finish();
        break;
      }
    }
    if (result.ok && !rt::files::seek(fd, start)) {
      readError = errno;
      result = Parser().unreadable("reading failed");
    }
    if (result.ok) {
      result.script.source = std::make_shared<FileCommands>(fd, !standardInput, shownName(standardInput ? "standard input" : path));
      return result;
    }
  }
  if (!standardInput) rt::files::close(fd);
  if (result.unreadable) result.error.message = std::strerror(readError);
  return result;
}

std::string shownName(std::string_view name) {
  // Quoting in full changes nothing but the two quotes around plain text.
  std::string q = quoted(name, name.size());
  return q.size() == name.size() + 2 ? std::string(name) : q;
}

}  // namespace recording
