#pragma once
// A replay script parsed through the streamed reader, handed at most
// `piece` bytes a read: a whole text or any pieces must be one parse.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "recording/script.h"
#include "tests/support/game_names.h"

namespace scripttest {

inline recording::ParseResult parseInPieces(std::string_view text, std::size_t piece) {
  std::size_t at = 0;
  return recording::parseScript([&](char* buffer, std::size_t size) -> std::ptrdiff_t {
    const std::size_t n = std::min({piece, size, text.size() - at});
    std::memcpy(buffer, text.data() + at, n);
    at += n;
    return static_cast<std::ptrdiff_t>(n);
  }, testsupport::kGameNames);
}

}  // namespace scripttest
