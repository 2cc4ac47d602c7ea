// The replay script parser on arbitrary bytes. Beyond not crashing, what it
// promises: either a script or one error, never both; an error names a line
// of the text and says what is wrong in printable ASCII; a script keeps every
// argument within its bounds, points into no part of the text, adds its
// time, keys and dumps up right within their caps, and reads back the same
// when written out as text again; and the text read a few bytes at a time
// gives the same script or error as the whole text.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "tests/support/script_pieces.h"
#include "recording/script.h"
#include "tests/support/game_names.h"

namespace {

using namespace recording;

[[noreturn]] void broken(const char* what, const std::string& detail = "") {
  std::fprintf(stderr, "parser promise broken: %s %s\n", what, detail.c_str());
  std::abort();
}

void expect(bool condition, const char* what, const std::string& detail = "") {
  if (!condition) broken(what, detail);
}

// The script as a script file says it.
std::string written(const Script& script) {
  std::string text = "display " + std::to_string(script.width) + " " + std::to_string(script.height) + "\n";
  for (const Command& command : script.commands) {
    std::visit(
        [&](const auto& c) {
          using T = std::decay_t<decltype(c)>;
          if constexpr (std::is_same_v<T, Wait>) text += "wait " + std::to_string(c.ms);
          if constexpr (std::is_same_v<T, Key>) text += "key " + std::to_string(c.keyCode);
          if constexpr (std::is_same_v<T, Repeat>)
            text += "repeat " + std::to_string(c.keyCode) + " " + std::to_string(c.count) + " " + std::to_string(c.ms);
          if constexpr (std::is_same_v<T, Click>) text += "click " + std::string(c.target);
          if constexpr (std::is_same_v<T, Dump>) text += "dump";
        },
        command);
    text += "\n";
  }
  return text;
}

void checkScript(const Script& script) {
  expect(script.width >= rt::kMinLogicalWidth && script.width <= rt::kMaxLogicalWidth, "display width out of bounds");
  expect(script.height >= rt::kMinLogicalHeight && script.height <= rt::kMaxLogicalHeight, "display height out of bounds");
  std::int64_t total = 0, inputs = 0, dumps = 0, repeatKeys = 0, atOnce = 0;
  for (const Command& command : script.commands) {
    if (const auto* w = std::get_if<Wait>(&command)) {
      expect(w->ms >= 0 && w->ms <= kMaxWaitMs, "wait out of bounds");
      total += w->ms;
      if (w->ms > 0) atOnce = 0;
    } else if (const auto* k = std::get_if<Key>(&command)) {
      expect(k->keyCode >= 0 && k->keyCode <= kMaxKeyCode, "key code out of bounds");
      ++inputs;
      ++atOnce;
    } else if (const auto* r = std::get_if<Repeat>(&command)) {
      expect(r->keyCode >= 0 && r->keyCode <= kMaxKeyCode, "repeat key code out of bounds");
      expect(r->count >= 1 && r->count <= kMaxRepeatCount, "repeat count out of bounds");
      expect(r->ms >= 0 && r->ms <= kMaxWaitMs, "repeat interval out of bounds");
      total += (r->count - 1) * r->ms;
      inputs += r->count;
      repeatKeys += r->count;
      atOnce = r->ms == 0 ? atOnce + r->count : r->count > 1 ? 1 : atOnce + 1;
    } else if (const auto* c = std::get_if<Click>(&command)) {
      // One of the game's names, viewed where they are kept, never in the text.
      expect(!c->target.empty() && clickTarget(c->target, testsupport::kGameNames).data() == c->target.data(),
             "click target not one of the kept names", std::string(c->target));
      ++inputs;
      ++atOnce;
    } else {
      ++dumps;
    }
    expect(total <= kMaxScriptMs, "waits add up past the cap");
    expect(repeatKeys <= kMaxRepeatKeys, "repeats' keys add up past the cap");
    expect(atOnce <= kMaxInputsAtOnce, "keys and clicks at one instant past the cap");
    expect(dumps <= kMaxDumps, "dumps past the cap");
  }
  expect(total == script.totalMs, "totalMs is not the sum of the waits",
         std::to_string(total) + " vs " + std::to_string(script.totalMs));
  expect(inputs == script.inputs, "inputs is not the count of keys and clicks",
         std::to_string(inputs) + " vs " + std::to_string(script.inputs));
  expect(dumps == script.dumps, "dumps is not the count of dumps");
}

bool sameScript(const Script& a, const Script& b) {
  return written(a) == written(b) && a.totalMs == b.totalMs && a.inputs == b.inputs && a.dumps == b.dumps;
}

using scripttest::parseInPieces;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ParseResult result = parseScript(text, testsupport::kGameNames);
  const ParseResult streamed = parseInPieces(text, 1 + size % 7);
  expect(!streamed.unreadable && streamed.ok == result.ok, "the text read in pieces parses otherwise");
  expect(result.ok ? sameScript(streamed.script, result.script) : streamed.error.text() == result.error.text(),
         "the text read in pieces gives another script or error", streamed.error.text());
  if (!result.ok) {
    std::int64_t lines = 1;
    for (char c : text) lines += c == '\n' ? 1 : 0;
    expect(result.error.line >= 1 && result.error.line <= lines, "error names no line of the text",
           std::to_string(result.error.line));
    expect(!result.error.message.empty(), "error without a message");
    for (char c : result.error.text())
      expect(c >= 0x20 && c < 0x7F, "error message with a byte that is not printable ASCII");
    expect(result.script.commands.empty(), "a failed parse that still holds commands");
    return 0;
  }
  checkScript(result.script);
  const ParseResult again = parseScript(written(result.script), testsupport::kGameNames);
  expect(again.ok, "the script written out does not read back", again.error.text());
  expect(sameScript(result.script, again.script), "the script written out reads back different");
  return 0;
}
