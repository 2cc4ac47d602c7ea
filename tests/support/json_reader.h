#pragma once
// A small JSON reader for checking dump lines: numbers are read as doubles so
// that 1000, 1000.0 and 1e3 compare equal, objects keep their member order.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace replaytest {

struct JsonMember;

struct JsonValue {
  enum class Kind { Null, Bool, Number, String, Array, Object };
  Kind kind = Kind::Null;
  bool boolean = false;
  double number = 0;
  std::string text;  // a string's value; a number's source text
  std::vector<JsonValue> items;
  std::vector<JsonMember> members;

  const JsonValue* member(std::string_view key) const;
  // Compact JSON for messages; long values are cut short with "...".
  std::string brief() const;
};

struct JsonMember {
  std::string first;  // the name
  JsonValue second;
};

// The value, or nullopt with `error` set. Nesting deeper than 64 levels is
// refused rather than recursed into.
std::optional<JsonValue> parseJson(std::string_view text, std::string& error);

}  // namespace replaytest
