#pragma once
// Frames one after another as binary PPM images (P6, 255 a component), the
// form the screenshot tool writes a run of frames in (--frames) and that
// video tools read and write as a stream of images.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace flashes {

class PpmFrames {
 public:
  explicit PpmFrames(std::FILE* in) : in_(in) {}

  // The next frame: its size and its pixels, red, green and blue bytes in
  // turn. False at the end of the stream, or with error() set when the
  // stream is not such frames or cannot be read.
  bool next(int& width, int& height, std::vector<std::uint8_t>& rgb);
  const std::string& error() const { return error_; }

  // The largest frame side taken.
  static constexpr int kMaxSide = 16384;

 private:
  bool number(int& out, const char* what, int most);
  bool fail(const std::string& why);

  std::FILE* in_;
  std::string error_;
  long long frame_ = 0;
};

// A frame's header, for a writer.
std::string ppmHeader(int width, int height);

}  // namespace flashes
