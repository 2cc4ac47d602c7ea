/*
 * Turns outside text into message-safe text: quoted copies printable ASCII and writes any other
 * byte, the quote or the backslash as \xHH, while shownName leaves a name bare when quoting adds
 * only the two quotes.
 */
#include "runtime/system/shown_text.h"

namespace rt {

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

std::string shownName(std::string_view name) {
  // Quoting in full changes nothing but the two quotes around plain text.
  std::string q = quoted(name, name.size());
  // A name of 3 bytes, a, tab, b, quotes as 'a\x09b', 8 bytes rather than 5, so it is shown
  // quoted.
  return q.size() == name.size() + 2 ? std::string(name) : q;
}

}  // namespace rt
