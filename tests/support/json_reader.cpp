/*
 * Parses one JSON text with a recursive descent reader that walks a string_view by offset and
 * records the reason for the first failure. The public parser adds that offset to the message, or
 * reports trailing text after the value. Numbers keep their source text beside their double, so
 * messages show them as printed. The writer turns a value back into compact JSON for brief and
 * stops once its output has passed a length limit.
 */
#include "tests/support/json_reader.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include <charconv>

namespace replaytest {
namespace {

// Each nested array or object adds one level, so the top value is depth 0 and a value inside 65
// containers is refused.
constexpr int kMaxDepth = 64;

class Reader {
 public:
  explicit Reader(std::string_view s) : s_(s) {}

  std::optional<JsonValue> document(std::string& error) {
    JsonValue v;
    if (!value(v, 0)) {
      error = error_ + " at offset " + std::to_string(pos_);
      return std::nullopt;
    }
    skipSpace();
    if (pos_ != s_.size()) {
      error = "trailing text at offset " + std::to_string(pos_);
      return std::nullopt;
    }
    return v;
  }

 private:
  void skipSpace() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r')) ++pos_;
  }
  bool fail(const char* what) {
    error_ = what;
    return false;
  }
  bool literal(std::string_view word) {
    // substr stops at the text's end, so a cut-short word like "tru" simply fails to match.
    if (s_.substr(pos_, word.size()) != word) return fail("unknown literal");
    pos_ += word.size();
    return true;
  }

  bool value(JsonValue& v, int depth) {
    if (depth > kMaxDepth) return fail("nesting too deep");
    skipSpace();
    if (pos_ >= s_.size()) return fail("unexpected end");
    char c = s_[pos_];
    if (c == '{') return object(v, depth);
    if (c == '[') return array(v, depth);
    if (c == '"') {
      v.kind = JsonValue::Kind::String;
      return string(v.text);
    }
    // Only the first letter picks the literal, and the whole word must then follow, so "nul" or
    // "tree" fails as an unknown literal.
    if (c == 't') {
      v.kind = JsonValue::Kind::Bool;
      v.boolean = true;
      return literal("true");
    }
    if (c == 'f') {
      v.kind = JsonValue::Kind::Bool;
      return literal("false");
    }
    if (c == 'n') {
      v.kind = JsonValue::Kind::Null;
      return literal("null");
    }
    return number(v);
  }

  bool number(JsonValue& v) {
    // The JSON grammar first, so from_chars sees nothing it would read more
    // loosely (hex, "inf", a leading '+').
    std::size_t start = pos_;
    auto digits = [&] {
      std::size_t from = pos_;
      while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') ++pos_;
      return pos_ > from;
    };
    // For "-12.5e+3" the sign, digits 12, fraction 5 and exponent +3 are taken in turn; "1." or
    // "1e" fail for want of digits.
    if (pos_ < s_.size() && s_[pos_] == '-') ++pos_;
    if (!digits()) return fail("bad number");
    if (pos_ < s_.size() && s_[pos_] == '.') {
      ++pos_;
      if (!digits()) return fail("bad number");
    }
    if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
      ++pos_;
      if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) ++pos_;
      if (!digits()) return fail("bad number");
    }
    v.kind = JsonValue::Kind::Number;
    v.text = std::string(s_.substr(start, pos_ - start));
    // (strtod, not from_chars: not every C++ library reads doubles with it.
    // The text was checked above and the program never changes its locale.)
    errno = 0;
    v.number = std::strtod(v.text.c_str(), nullptr);
    // Only overflow is refused; an underflow is kept as whatever strtod returns.
    if (errno == ERANGE && std::isinf(v.number)) return fail("number out of range");
    return true;
  }

  bool string(std::string& out) {
    ++pos_;  // the opening quote
    while (pos_ < s_.size()) {
      // pos_ moves past each character before it is examined, so at the closing quote it already
      // points past the string.
      char c = s_[pos_++];
      if (c == '"') return true;
      if (c != '\\') {
        out += c;
        continue;
      }
      // A backslash at the very end leaves the loop and is reported as an unterminated string.
      if (pos_ >= s_.size()) break;
      char e = s_[pos_++];
      switch (e) {
        case '"': case '\\': case '/': out += e; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          // Dumps escape only control characters; anything past Latin-1 is
          // kept as the escape's text, which is enough for comparing.
          if (pos_ + 4 > s_.size()) return fail("bad escape");
          unsigned code = 0;
          auto r = std::from_chars(s_.data() + pos_, s_.data() + pos_ + 4, code, 16);
          if (r.ec != std::errc() || r.ptr != s_.data() + pos_ + 4) return fail("bad escape");
          pos_ += 4;
          if (code < 0x80) out += static_cast<char>(code);
          else out += "\\u" + std::string(s_.substr(pos_ - 4, 4));
          break;
        }
        default: return fail("bad escape");
      }
    }
    return fail("unterminated string");
  }

  bool array(JsonValue& v, int depth) {
    v.kind = JsonValue::Kind::Array;
    ++pos_;
    skipSpace();
    // A trailing comma, as in "[1,]", makes the next value read meet ']' and fail as a bad number.
    if (pos_ < s_.size() && s_[pos_] == ']') {
      ++pos_;
      return true;
    }
    while (true) {
      v.items.emplace_back();
      if (!value(v.items.back(), depth + 1)) return false;
      skipSpace();
      if (pos_ >= s_.size()) return fail("unterminated array");
      char c = s_[pos_++];
      if (c == ']') return true;
      if (c != ',') return fail("expected ',' or ']'");
    }
  }

  bool object(JsonValue& v, int depth) {
    v.kind = JsonValue::Kind::Object;
    ++pos_;
    skipSpace();
    if (pos_ < s_.size() && s_[pos_] == '}') {
      ++pos_;
      return true;
    }
    while (true) {
      skipSpace();
      if (pos_ >= s_.size() || s_[pos_] != '"') return fail("expected a member name");
      std::string key;
      if (!string(key)) return false;
      skipSpace();
      if (pos_ >= s_.size() || s_[pos_] != ':') return fail("expected ':'");
      ++pos_;
      // The member is pushed before its value is read, so the value is parsed in place without a
      // copy.
      v.members.push_back({std::move(key), JsonValue{}});
      if (!value(v.members.back().second, depth + 1)) return false;
      skipSpace();
      if (pos_ >= s_.size()) return fail("unterminated object");
      char c = s_[pos_++];
      if (c == '}') return true;
      if (c != ',') return fail("expected ',' or '}'");
    }
  }

  std::string_view s_;
  std::size_t pos_ = 0;
  std::string error_;
};

void write(const JsonValue& v, std::string& out, std::size_t limit) {
  // The limit is checked only on entry, so output can run past it by the last piece written; brief
  // trims the surplus.
  if (out.size() > limit) return;
  switch (v.kind) {
    case JsonValue::Kind::Null: out += "null"; break;
    case JsonValue::Kind::Bool: out += v.boolean ? "true" : "false"; break;
    case JsonValue::Kind::Number: out += v.text; break;
    case JsonValue::Kind::String: out += '"' + v.text + '"'; break;
    case JsonValue::Kind::Array:
      out += '[';
      for (std::size_t i = 0; i < v.items.size(); ++i) {
        if (i) out += ',';
        write(v.items[i], out, limit);
      }
      out += ']';
      break;
    case JsonValue::Kind::Object:
      out += '{';
      for (std::size_t i = 0; i < v.members.size(); ++i) {
        if (i) out += ',';
        out += '"' + v.members[i].first + "\":";
        write(v.members[i].second, out, limit);
      }
      out += '}';
      break;
  }
}

}  // namespace

const JsonValue* JsonValue::member(std::string_view key) const {
  for (const auto& [k, v] : members)
    if (k == key) return &v;
  return nullptr;
}

std::string JsonValue::brief() const {
  constexpr std::size_t kLimit = 120;
  std::string out;
  write(*this, out, kLimit);
  // A value longer than 120 characters is cut to 120 and marked with "...", so messages stay short
  // however large the value.
  if (out.size() > kLimit) {
    out.resize(kLimit);
    out += "...";
  }
  return out;
}

std::optional<JsonValue> parseJson(std::string_view text, std::string& error) {
  return Reader(text).document(error);
}

}  // namespace replaytest
