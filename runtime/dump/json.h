/*
 * Builds JSON text in a string through chained calls. first_ records whether the next item opens a
 * container or follows a key, and comma() reads it to insert separators. Callers must balance each
 * begin with its end and give each key one value; the writer does not check either.
 */
#pragma once
// A small JSON writer for state dumps: integers as integers, single-precision
// values in the shortest form that reads back to the same value.
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "runtime/dump/float_text.h"

namespace rt {

class Json {
 public:
  Json& beginObject() { comma(); out_ += '{'; first_ = true; return *this; }
  // Clearing first_ on close makes the next sibling get a comma.
  Json& endObject() { out_ += '}'; first_ = false; return *this; }
  Json& beginArray() { comma(); out_ += '['; first_ = true; return *this; }
  Json& endArray() { out_ += ']'; first_ = false; return *this; }
  Json& key(std::string_view k) {
    comma();
    string(k);
    out_ += ':';
    first_ = true;  // the value follows without a comma
    return *this;
  }
  Json& value(std::int64_t v) { comma(); out_ += std::to_string(v); return *this; }
  // Narrower integers widen to int64, so they print as integers, never as floats.
  Json& value(int v) { return value(static_cast<std::int64_t>(v)); }
  Json& value(std::int16_t v) { return value(static_cast<std::int64_t>(v)); }
  // A float uses the shortest round-trip text, so 0.1f writes 0.1.
  Json& value(float v) {
    comma();
    appendShortest(out_, v);
    return *this;
  }
  Json& value(bool v) { comma(); out_ += v ? "true" : "false"; return *this; }
  Json& value(std::string_view s) { comma(); string(s); return *this; }
  Json& value(const char* s) { return value(std::string_view(s)); }
  Json& null() { comma(); out_ += "null"; return *this; }
  // Text that is already JSON is inserted as given, still with a separator before it.
  Json& raw(std::string_view json) { comma(); out_ += json; return *this; }
  template <class T>
  Json& array(std::span<const T> values) {
    beginArray();
    for (const T& v : values) value(v);
    return endArray();
  }
  const std::string& str() const { return out_; }

 private:
  void comma() {
    if (!first_) out_ += ',';
    first_ = false;
  }
  void string(std::string_view s) {
    out_ += '"';
    for (char c : s) {
      if (c == '"' || c == '\\') {
        out_ += '\\';
        out_ += c;
      } else if (static_cast<unsigned char>(c) < 0x20) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\u%04x", c);
        out_ += buf;
      } else {
        out_ += c;
      }
    }
    out_ += '"';
  }
  std::string out_;
  bool first_ = true;
};

}  // namespace rt
