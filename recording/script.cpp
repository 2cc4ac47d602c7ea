#include "recording/script.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <deque>
#include <utility>

#include "runtime/system/files.h"
#include "runtime/system/shown_text.h"

namespace recording {
namespace {

using rt::quoted;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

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

// Commands kept in a few bytes each, for a script read once (through a
// pipe): a byte that says which command, then its numbers in 7-bit groups
// (a key is 2 bytes, a short wait 2 or 3), so that what is kept is always
// less than the text it came from. Kept in blocks, each let go once played.
class KeptCommands : public CommandSource {
 public:
  explicit KeptCommands(const GameNames& names) : names_(names) {}

  void push(const Command& c) {
    char bytes[32];
    std::size_t n = 0;
    const auto number = [&](std::uint64_t v) {
      do {
        bytes[n++] = static_cast<char>((v & 0x7F) | (v > 0x7F ? 0x80 : 0));
        v >>= 7;
      } while (v != 0);
    };
    const auto op = [&](Op o) { bytes[n++] = static_cast<char>(o); };
    if (const auto* w = std::get_if<Wait>(&c)) {
      op(Op::Wait), number(static_cast<std::uint64_t>(w->ms));
    } else if (const auto* k = std::get_if<Key>(&c)) {
      op(Op::Key), number(static_cast<std::uint64_t>(k->keyCode));
    } else if (const auto* r = std::get_if<Repeat>(&c)) {
      op(Op::Repeat), number(static_cast<std::uint64_t>(r->keyCode));
      number(static_cast<std::uint64_t>(r->count)), number(static_cast<std::uint64_t>(r->ms));
    } else if (const auto* click = std::get_if<Click>(&c)) {
      const auto& targets = names_.clickTargets;
      const auto at = std::find(targets.begin(), targets.end(), click->target);
      op(Op::Click), number(static_cast<std::uint64_t>(at - targets.begin()));
    } else {
      op(Op::Dump);
    }
    if (blocks_.empty() || blocks_.back().size() + n > kBlock) {
      blocks_.emplace_back();
      blocks_.back().reserve(kBlock);
    }
    blocks_.back().append(bytes, n);
  }

  bool next(Command& out) override {
    while (!blocks_.empty() && at_ == blocks_.front().size()) {
      blocks_.pop_front();  // played: its memory goes
      at_ = 0;
    }
    if (blocks_.empty()) return false;
    const std::string& block = blocks_.front();
    const auto number = [&]() {
      std::uint64_t v = 0;
      for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(block[at_++]);
        v |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if (!(byte & 0x80)) return v;
      }
    };
    switch (static_cast<Op>(block[at_++])) {
      case Op::Wait:
        out = Wait{static_cast<std::int64_t>(number())};
        break;
      case Op::Key:
        out = Key{static_cast<int>(number())};
        break;
      case Op::Repeat: {
        const int key = static_cast<int>(number());
        const auto count = static_cast<std::int64_t>(number());
        out = Repeat{key, count, static_cast<std::int64_t>(number())};
        break;
      }
      case Op::Click:
        out = Click{names_.clickTargets[number()]};
        break;
      case Op::Dump:
        out = Dump{};
        break;
    }
    return true;
  }
  const std::string& error() const override { return error_; }

 private:
  enum class Op : char { Wait, Key, Repeat, Click, Dump };
  static constexpr std::size_t kBlock = 64 * 1024;
  GameNames names_;
  std::deque<std::string> blocks_;
  std::size_t at_ = 0;  // in the first block
  std::string error_;   // (always empty: nothing is read again)
};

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
  explicit Parser(const GameNames& names, bool keep = true) : names_(names), keep_(keep) {
    result_.script.names = names;
  }
  // Keeping the commands in `kept` instead, compactly.
  Parser(const GameNames& names, KeptCommands* kept) : names_(names), keep_(false), kept_(kept) {
    result_.script.names = names;
  }

  // False once the script is refused: nothing further is needed.
  bool feed(std::string_view piece) {
    if (!result_.ok) return false;
    while (!piece.empty()) {
      const std::size_t newline = piece.find('\n');
      const std::string_view part = piece.substr(0, newline);
      // (The CR of a CRLF ending is no part of the line: a line of the cap
      // and its CR pass, as the same line with LF alone does.)
      const std::size_t length = pending_.size() + part.size();
      constexpr auto kCap = static_cast<std::size_t>(kMaxLineBytes);
      const char last = part.empty() ? (pending_.empty() ? '\0' : pending_.back()) : part.back();
      if (length > kCap && !(length == kCap + 1 && last == '\r'))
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
    result_.script.names = names_;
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
      std::string_view target = clickTarget(t[1], names_);
      if (target.empty()) return fail("click target " + quoted(t[1]) + " is not one of " + targetList());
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
    if (kept_) kept_->push(c);
  }
  // The game's click targets as a message lists them.
  std::string targetList() const {
    std::string list;
    for (std::string_view t : names_.clickTargets) list += (list.empty() ? "" : ", ") + std::string(t);
    return list;
  }

  GameNames names_;
  bool keep_ = true;
  KeptCommands* kept_ = nullptr;
  ParseResult result_;
  std::string pending_;  // the start of a line not ended yet
  std::int64_t atOnce_ = 0;      // keys and clicks since the last wait that moved the clock
  std::int64_t repeatKeys_ = 0;  // keys sent by repeats
  std::int64_t lineNumber_ = 0;  // lines ended so far
  bool displaySeen_ = false;
  bool drivingSeen_ = false;  // a command that drives the game
};

}  // namespace

std::string_view clickTarget(std::string_view name, const GameNames& names) {
  for (std::string_view t : names.clickTargets)
    if (t == name) return t;
  return {};
}

ParseResult parseScript(std::string_view text, const GameNames& names) {
  Parser parser(names);
  parser.feed(text);
  return parser.finish();
}

ParseResult parseScript(const ReadFunction& read, const GameNames& names) {
  Parser parser(names);
  std::vector<char> buffer(kReadChunk);
  while (true) {
    const std::ptrdiff_t n = read(buffer.data(), buffer.size());
    if (n < 0) return parser.unreadable("reading failed");
    if (n == 0 || !parser.feed({buffer.data(), std::min(static_cast<std::size_t>(n), buffer.size())})) break;
  }
  return parser.finish();
}

namespace {

// Reads up to `size` bytes, as many as there are: fewer only at the end of
// the file. -1 with errno when reading failed.
std::ptrdiff_t readBlock(int fd, char* buffer, std::size_t size) {
  std::size_t got = 0;
  while (got < size) {
    const std::ptrdiff_t n = rt::files::read(fd, buffer + got, size - got);
    if (n < 0) return -1;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return static_cast<std::ptrdiff_t>(got);
}

// A block's fingerprint (64-bit FNV-1a): any change of its bytes that an
// editor or a program makes shows in it.
std::uint64_t hashOf(std::string_view bytes) {
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
  return hash;
}

// What the first reading of a file saw: its text's length and each block's
// fingerprint, and the file's length and time of writing before it began.
struct FirstReading {
  std::int64_t length = 0;
  std::vector<std::uint64_t> hashes;  // one per kReadChunk bytes (8 bytes per 64 KiB)
  std::int64_t fileLength = 0;
  std::int64_t modified = 0;
};

// A checked script file read again from where its text begins, a block at
// a time as the commands are needed: what it holds is one block's
// commands. Each block must be the one the first reading saw before its
// commands run, and at the end nothing may follow and the file must have
// its length and time of writing of before: any change, well-formed or not,
// ends the commands with an error.
class FileCommands : public CommandSource {
 public:
  FileCommands(int fd, bool owned, std::string name, FirstReading first, const GameNames& names)
      : fd_(fd), owned_(owned), name_(std::move(name)), first_(std::move(first)), parser_(names) {}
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
    const std::int64_t left = first_.length - read_;
    if (left == 0) return end();
    const std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(left, kReadChunk));
    const std::ptrdiff_t n = readBlock(fd_, buffer_.data(), want);
    if (n < 0) return stop(std::strerror(errno));
    const std::string_view block(buffer_.data(), static_cast<std::size_t>(n));
    if (block.size() != want || hashOf(block) != first_.hashes[block_++]) return changed();
    read_ += n;
    const bool ok = parser_.feed(block);
    parser_.takeCommands(commands_);
    if (!ok) return stop("changed while it was replayed: " + parser_.error().text());
    return true;
  }
  // The text the first reading saw is read again whole.
  bool end() {
    char more;
    const std::ptrdiff_t n = rt::files::read(fd_, &more, 1);
    if (n < 0) return stop(std::strerror(errno));
    std::int64_t length = 0, modified = 0;
    if (!rt::files::lengthAndTime(fd_, length, modified)) return stop(std::strerror(errno));
    if (n > 0 || length != first_.fileLength || modified != first_.modified) return changed();
    ended_ = true;
    ParseResult last = parser_.finish();
    if (!last.ok) return stop("changed while it was replayed: " + last.error.text());
    commands_.swap(last.script.commands);
    return true;
  }
  bool changed() { return stop("changed while it was replayed"); }
  bool stop(std::string why) {
    ended_ = true;
    commands_.clear();
    error_ = name_ + ": " + std::move(why);
    return false;
  }

  int fd_;
  bool owned_;
  std::string name_;
  FirstReading first_;
  std::int64_t read_ = 0;   // bytes of the text read again
  std::size_t block_ = 0;   // blocks read again
  Parser parser_;
  std::vector<char> buffer_ = std::vector<char>(kReadChunk);
  std::vector<Command> commands_;
  std::size_t at_ = 0;
  bool ended_ = false;
  std::string error_;
};

}  // namespace

ParseResult parseScriptFile(const std::string& path, const GameNames& names) {
  const bool standardInput = path == "-";
  const int fd = standardInput ? rt::files::kStandardInput : rt::files::openForReading(path);
  if (fd < 0) return Parser(names).unreadable(std::strerror(errno));
  // Where the text begins (standard input may be part way into a file), or
  // -1: a pipe, read once and its commands kept.
  const std::int64_t start = rt::files::position(fd);
  int readError = 0;
  ParseResult result;
  std::vector<char> buffer(kReadChunk);
  if (start < 0) {
    auto kept = std::make_shared<KeptCommands>(names);
    Parser parser(names, kept.get());
    while (true) {
      const std::ptrdiff_t n = rt::files::read(fd, buffer.data(), buffer.size());
      if (n < 0) {
        readError = errno;
        result = parser.unreadable("reading failed");
        break;
      }
      if (n == 0 || !parser.feed({buffer.data(), static_cast<std::size_t>(n)})) {
        result = parser.finish();
        break;
      }
    }
    if (result.ok) result.script.source = std::move(kept);
  } else {
    FirstReading first;
    if (!rt::files::lengthAndTime(fd, first.fileLength, first.modified)) {
      readError = errno;
      result = Parser(names).unreadable("reading failed");
    } else {
      Parser checker(names, false);
      while (true) {
        const std::ptrdiff_t n = readBlock(fd, buffer.data(), buffer.size());
        if (n < 0) {
          readError = errno;
          result = checker.unreadable("reading failed");
          break;
        }
        const std::string_view block(buffer.data(), static_cast<std::size_t>(n));
        if (n > 0) {
          first.hashes.push_back(hashOf(block));
          first.length += n;
        }
        if (n == 0 || !checker.feed(block)) {
          result = checker.finish();
          break;
        }
      }
    }
    if (result.ok && !rt::files::seek(fd, start)) {
      readError = errno;
      result = Parser(names).unreadable("reading failed");
    }
    if (result.ok) {
      const std::string shown = rt::shownName(standardInput ? "standard input" : path);
      result.script.source = std::make_shared<FileCommands>(fd, !standardInput, shown, std::move(first), names);
      return result;
    }
  }
  if (!standardInput) rt::files::close(fd);
  if (result.unreadable) result.error.message = std::strerror(readError);
  return result;
}

}  // namespace recording
