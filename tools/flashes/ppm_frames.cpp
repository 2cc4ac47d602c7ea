/*
 * Reads binary PPM frames one after another from a stdio stream. next skips white space, checks
 * the P6 tag, reads width, height and largest value through number, then reads the pixel bytes.
 * Both report problems through fail. frame_ counts the frames read whole, so a message names the
 * frame being read.
 */
#include "tools/flashes/ppm_frames.h"

#include <cctype>
#include <cerrno>
#include <cstring>

namespace flashes {

std::string ppmHeader(int width, int height) {
  // For a 2 by 3 frame this gives "P6\n2 3\n255\n", the header next accepts.
  return "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
}

bool PpmFrames::fail(const std::string& why) {
  // frame_ counts finished frames, so a fault in the very first frame reads "frame 1: ...".
  error_ = "frame " + std::to_string(frame_ + 1) + ": " + why;
  return false;
}

// A decimal number after white space and comments.
bool PpmFrames::number(int& out, const char* what, int most) {
  int c = std::fgetc(in_);
  for (;;) {
    if (c == '#') {
      while (c != '\n' && c != EOF) c = std::fgetc(in_);
    } else if (c != EOF && std::isspace(c)) {
      c = std::fgetc(in_);
    } else {
      break;
    }
  }
  if (c == EOF || !std::isdigit(c)) return fail(std::string("no ") + what + " in the header");
  long long n = 0;
  while (c != EOF && std::isdigit(c)) {
    n = n * 10 + (c - '0');
    // The check after each digit keeps n at most most * 10 + 9, far inside long long, whatever the
    // digit run's length.
    if (n > most) return fail(std::string("the ") + what + " is over " + std::to_string(most));
    c = std::fgetc(in_);
  }
  // One white space character ends the number (before the pixels, exactly one).
  if (c != EOF && !std::isspace(c)) return fail(std::string("the ") + what + " is not a whole number");
  out = static_cast<int>(n);
  return true;
}

bool PpmFrames::next(int& width, int& height, std::vector<std::uint8_t>& rgb) {
  int c = std::fgetc(in_);
  while (c != EOF && std::isspace(c)) c = std::fgetc(in_);
  // The end of the stream where a frame would begin is a normal end; only a read error there sets
  // error().
  if (c == EOF) {
    if (std::ferror(in_)) return fail(std::strerror(errno));
    return false;
  }
  if (c != 'P' || std::fgetc(in_) != '6') return fail("not a binary PPM image (P6)");
  int most = 0;
  if (!number(width, "width", kMaxSide) || !number(height, "height", kMaxSide) ||
      !number(most, "largest value", 65535))
    return false;
  // number accepts 0, since it lies within [0, most], so an empty frame is refused here.
  if (width < 1 || height < 1) return fail("an image without pixels");
  if (most != 255) return fail("components of 8 bits only (255), not " + std::to_string(most));
  // Each side is at most kMaxSide, so the product fits size_t once the first factor is widened,
  // which keeps it out of int arithmetic.
  rgb.resize(static_cast<std::size_t>(width) * height * 3);
  if (std::fread(rgb.data(), 1, rgb.size(), in_) != rgb.size())
    return fail(std::ferror(in_) ? std::strerror(errno) : "cut short");
  ++frame_;
  return true;
}

}  // namespace flashes
