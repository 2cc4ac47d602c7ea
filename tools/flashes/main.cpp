// korvanth-flashes [--fps N] [FRAMES]: counts the general and red flashes in
// a run of frames (binary PPM images one after another, as
// `korvanth-screenshot --frames` writes them; FRAMES or - for standard
// input, the default) and prints the worst second of each.
//
// Exit status: 0 when no second holds more than three flashes of either
// kind; 1 when one does; 2 for bad arguments or frames that cannot be read.
#include <charconv>
#include <cstdio>
#include <exception>
#include <memory>
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "tools/flashes/flash_counter.h"
#include "tools/flashes/ppm_frames.h"

namespace {

constexpr const char* kUsage = "usage: korvanth-flashes [--fps N] [FRAMES.ppm | -]\n";

// An empty Worst (lastFrame -1) prints "none" instead of a window.
void printWorst(const char* kind, const flashes::Worst& w, int fps) {
  if (w.lastFrame < 0) {
    std::printf("%s flashes: none\n", kind);
    return;
  }
  // This is the first frame of the one-second window ending at lastFrame, clamped for early
  // frames. At 60 fps, lastFrame 100 gives 41, and lastFrame 30 gives 0.
  const long long first = std::max<long long>(0, w.lastFrame - fps + 1);
  // The end time uses lastFrame + 1 so the window runs to the end of that frame. Frames 41 to 100
  // at 60 fps print 0.68 s to 1.68 s.
  std::printf("%s flashes: worst second %g (%d transitions, frames %lld to %lld: %.2f s to %.2f s, field at %d, %d)\n",
              kind, w.flashes(), w.transitions, first, static_cast<long long>(w.lastFrame),
              static_cast<double>(first) / fps, static_cast<double>(w.lastFrame + 1) / fps, w.x, w.y);
}

// Parses the arguments, feeds every frame to a FlashCounter and returns the exit status described
// above main.
int flashesMain(int argc, char** argv) {
  int fps = 60;
  std::string path = "-";
  bool named = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    // A trailing --fps with no value falls through and is rejected as an unexpected argument,
    // since it starts with '-'.
    if (arg == "--fps" && i + 1 < argc) {
      const std::string_view n = argv[++i];
      const auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), fps);
      // from_chars must use up the whole text, so "60x" is rejected. The range 1 to 64 is the one
      // FlashCounter's constructor accepts.
      if (ec != std::errc() || end != n.data() + n.size() || fps < 1 || fps > 64) {
        std::fprintf(stderr, "korvanth-flashes: --fps is a whole number from 1 to 64\n%s", kUsage);
        return 2;
      }
    } else if (!named && (arg == "-" || !arg.starts_with("-"))) {
      path = arg;
      named = true;
    } else {
      std::fprintf(stderr, "korvanth-flashes: unexpected argument '%s'\n%s", argv[i], kUsage);
      return 2;
    }
  }
  std::FILE* in = path == "-" ? stdin : std::fopen(path.c_str(), "rb");
  if (!in) {
    std::perror(("korvanth-flashes: " + path).c_str());
    return 2;
  }
  flashes::PpmFrames frames(in);
  std::vector<std::uint8_t> rgb;
  int width = 0, height = 0;
  // The counter can only be made once the first frame gives its size.
  std::unique_ptr<flashes::FlashCounter> counter;
  const std::string shown = path == "-" ? "standard input" : path;
  int firstWidth = 0, firstHeight = 0;
  while (frames.next(width, height, rgb)) {
    if (!counter) {
      counter = std::make_unique<flashes::FlashCounter>(width, height, fps);
      firstWidth = width, firstHeight = height;
    }
    // Every frame must match the first one's size. frames() counts the frames already added, so +
    // 1 numbers the offending frame from 1.
    if (width != firstWidth || height != firstHeight) {
      std::fprintf(stderr, "korvanth-flashes: %s: frame %lld is %d x %d, the first %d x %d\n", shown.c_str(),
                   static_cast<long long>(counter->frames()) + 1, width, height, firstWidth, firstHeight);
      return 2;
    }
    counter->addFrame(rgb);
  }
  // next returns false both at the end and on a read error, so the error is checked after the
  // loop.
  if (!frames.error().empty()) {
    std::fprintf(stderr, "korvanth-flashes: %s: %s\n", shown.c_str(), frames.error().c_str());
    return 2;
  }
  // Input with no frames at all is treated as an error rather than as a pass.
  if (!counter) {
    std::fprintf(stderr, "korvanth-flashes: %s: no frames\n", shown.c_str());
    return 2;
  }
  const flashes::Field& f = counter->field();
  // width and height here are the last frame's, which the size check has held equal to the
  // first's.
  std::printf("%lld frames of %d x %d at %d a second (%.2f s)\n", static_cast<long long>(counter->frames()), width,
              height, fps, static_cast<double>(counter->frames()) / fps);
  std::printf("a 10-degree field: %d x %d pixels, tried every %d; a flash covers %lld of them\n", f.width, f.height,
              f.step, static_cast<long long>(f.flashArea()));
  printWorst("general", counter->general(), fps);
  printWorst("red", counter->red(), fps);
  // Exit 0 when both kinds pass; otherwise 1.
  if (counter->passes()) {
    std::printf("passes: no second holds more than %g flashes\n", flashes::kMostFlashesPerSecond);
    return 0;
  }
  std::printf("FAILS: a second holds more than %g flashes\n", flashes::kMostFlashesPerSecond);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // FlashCounter throws invalid_argument on bad sizes or rates; such exceptions are reported here
  // and give exit status 2.
  try {
    return flashesMain(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "korvanth-flashes: %s\n", e.what());
  }
  return 2;
}
