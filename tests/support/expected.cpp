/*
 * Compares a printed dump line with an expected one after parsing both as JSON. Without a "check"
 * object the two must match in full, recursively, with numbers compared by value. With one, the
 * expected line's other top-level fields must match, and each dotted path in check must resolve in
 * the printed line to a matching value. The first difference is returned as a one-line message, or
 * empty text when there is none.
 */
#include "tests/support/expected.h"

#include <algorithm>
#include <charconv>

namespace replaytest {
namespace {

using Kind = JsonValue::Kind;

// With an empty path the part stands alone, so join("", "battle") is "battle" and join("battle",
// "vars") is "battle.vars".
std::string join(const std::string& path, std::string_view part) {
  return path.empty() ? std::string(part) : path + "." + std::string(part);
}

std::string describeMismatch(const std::string& path, const std::string& expected, const std::string& got) {
  return (path.empty() ? std::string("(line)") : path) + ": expected " + expected + ", got " + got;
}

// The value at a dotted path, or nullptr when there is none.
const JsonValue* findPath(const JsonValue& root, std::string_view path) {
  // An empty path yields root itself. An array segment must be all digits and below the size, so
  // "01x", or "5" on a 3-item array, gives nullptr, as does any segment under a number or string.
  const JsonValue* v = &root;
  while (v != nullptr && !path.empty()) {
    std::size_t dot = path.find('.');
    std::string_view part = path.substr(0, dot);
    path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
    if (v->kind == Kind::Object) {
      v = v->member(part);
    } else if (v->kind == Kind::Array) {
      std::size_t index = 0;
      auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), index);
      if (ec != std::errc() || end != part.data() + part.size() || index >= v->items.size()) return nullptr;
      v = &v->items[index];
    } else {
      return nullptr;
    }
  }
  return v;
}

// "" when `actual` matches `expected`, else the first difference as
// "path: expected X, got Y" (the path is empty for the value itself).
std::string firstDifference(const JsonValue& expected, const JsonValue& actual, const std::string& path) {
  if (expected.kind != actual.kind) return describeMismatch(path, expected.brief(), actual.brief());
  switch (expected.kind) {
    case Kind::Null:
      return "";
    case Kind::Bool:
      return expected.boolean == actual.boolean ? "" : describeMismatch(path, expected.brief(), actual.brief());
    case Kind::Number:
      // Numbers compare as doubles but are reported in their source text, so 4840 and 4.84e3 agree
      // and a mismatch shows what each line printed.
      return expected.number == actual.number ? "" : describeMismatch(path, expected.text, actual.text);
    case Kind::String:
      return expected.text == actual.text ? "" : describeMismatch(path, expected.brief(), actual.brief());
    case Kind::Array: {
      std::size_t common = std::min(expected.items.size(), actual.items.size());
      for (std::size_t i = 0; i < common; ++i) {
        std::string d = firstDifference(expected.items[i], actual.items[i], join(path, std::to_string(i)));
        if (!d.empty()) return d;
      }
      // Elements are compared pairwise first, so a difference inside the shared prefix is reported
      // before a length mismatch.
      if (expected.items.size() != actual.items.size())
        return describeMismatch(path, std::to_string(expected.items.size()) + " elements",
                        std::to_string(actual.items.size()));
      return "";
    }
    case Kind::Object: {
      for (const auto& [key, value] : expected.members) {
        const JsonValue* other = actual.member(key);
        if (other == nullptr) return describeMismatch(join(path, key), value.brief(), "nothing (no such field)");
        std::string d = firstDifference(value, *other, join(path, key));
        if (!d.empty()) return d;
      }
      // This second pass catches fields the printed object has and the expected one lacks, which
      // the first pass never looks at.
      for (const auto& [key, value] : actual.members)
        if (expected.member(key) == nullptr) return describeMismatch(join(path, key), "no such field", value.brief());
      return "";
    }
  }
  return "";
}

}  // namespace

std::string compareLine(std::string_view expectedLine, std::string_view actualLine) {
  std::string error;
  auto expected = parseJson(expectedLine, error);
  if (!expected) return "the expected line is not JSON: " + error;
  auto actual = parseJson(actualLine, error);
  if (!actual) return "the printed line is not JSON: " + error;

  // "check" is special only at the top level of an expected object; deeper down it compares as an
  // ordinary field.
  const JsonValue* check = expected->kind == Kind::Object ? expected->member("check") : nullptr;
  if (check == nullptr) return firstDifference(*expected, *actual, "");
  if (check->kind != Kind::Object) return "the expected line's \"check\" is not an object";

  // Here, unlike the full comparison, printed top-level fields the expected line does not name are
  // ignored.
  for (const auto& [key, value] : expected->members) {
    if (key == "check") continue;
    const JsonValue* got = actual->member(key);
    if (got == nullptr) return describeMismatch(key, value.brief(), "nothing (no such field)");
    std::string d = firstDifference(value, *got, key);
    if (!d.empty()) return d;
  }
  for (const auto& [path, value] : check->members) {
    const JsonValue* got = findPath(*actual, path);
    if (got == nullptr) return describeMismatch(path, value.brief(), "nothing (no such field)");
    std::string d = firstDifference(value, *got, path);
    if (!d.empty()) return d;
  }
  return "";
}

}  // namespace replaytest
