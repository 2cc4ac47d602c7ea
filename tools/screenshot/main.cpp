// korvanth-screenshot SCRIPT OUT.png [SCALE | SCREEN]: plays a replay script
// headless and writes what the window would show at its end, enlarged by
// SCALE (1 to 4), or the whole of a SCREEN of WIDTHxHEIGHT pixels (the frame
// placed and sharply scaled as the window shows it there).
//
// Exit status: 0 when the picture was written; 2, before anything runs, for
// bad arguments, a malformed script ("line N: ...") or an unreadable one
// ("FILE: reason"); 1 when the program ended or failed before the script's
// end, the picture could not be written, or anything else failed (one line
// on stderr).
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <sstream>
#include <string>
#include <string_view>

#include "battle/program.h"
#include "runtime/drawing/compose.h"
#include "runtime/forms/form.h"
#include "runtime/png/png_io.h"
#include "tools/screenshot/sharp_scale.h"
#include "replay/runner.h"
#include "recording/script.h"

namespace {

constexpr int kMinScale = 1, kMaxScale = 4;
// A screen's sides, in pixels.
constexpr int kMinScreenSide = 8, kMaxScreenSide = 8192;

// A whole number of plain decimal digits from `least` to `most`, or 0.
int readWhole(std::string_view text, int least, int most) {
  int n = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return 0;
  return n >= least && n <= most ? n : 0;
}

// WIDTHxHEIGHT, each side within its range; false otherwise.
bool readScreen(std::string_view text, int& width, int& height) {
  const std::size_t x = text.find('x');
  if (x == std::string_view::npos) return false;
  width = readWhole(text.substr(0, x), kMinScreenSide, kMaxScreenSide);
  height = readWhole(text.substr(x + 1), kMinScreenSide, kMaxScreenSide);
  return width != 0 && height != 0;
}

int screenshotMain(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: korvanth-screenshot SCRIPT OUT.png [SCALE | SCREEN]\n");
    return 2;
  }
  int screenWidth = 0, screenHeight = 0;
  const bool onScreen = argc == 4 && readScreen(argv[3], screenWidth, screenHeight);
  const int scale = argc != 4 ? 1 : onScreen ? 1 : readWhole(argv[3], kMinScale, kMaxScale);
  if (scale == 0) {
    std::fprintf(stderr,
                 "korvanth-screenshot: SCALE is a whole number from %d to %d, SCREEN a WIDTHxHEIGHT from %d to %d, "
                 "not '%s'\n",
                 kMinScale, kMaxScale, kMinScreenSide, kMaxScreenSide, argv[3]);
    return 2;
  }
  const recording::ParseResult parsed = recording::parseScriptFile(argv[1], {korvanth::kClickTargets, korvanth::kStateForms});
  if (parsed.unreadable) {
    std::fprintf(stderr, "%s: %s\n", argv[1], parsed.error.message.c_str());
    return 2;
  }
  if (!parsed.ok) {
    std::fprintf(stderr, "%s\n", parsed.error.text().c_str());
    return 2;
  }
  const recording::Script& script = parsed.script;

  // Compose at the frames of the script's last sixtieth of a second.
  rt::FrameBuffer frame;
  replay::RunOptions options;
  options.printDumps = false;
  options.onFrame = [&](rt::App& app) {
    if (app.now() + 1000 / 60 >= script.totalMs && app.activeForm()) rt::composeForm(*app.activeForm(), frame);
  };
  std::ostringstream ignored;
  try {
    replay::runScript(script, korvanth::runGame, ignored, options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "korvanth-screenshot: the program failed: %s\n", e.what());
    return 1;
  }
  if (frame.width == 0) {
    std::fprintf(stderr, "korvanth-screenshot: the program ended before the script did\n");
    return 1;
  }
  rt::FrameBuffer out;
  if (onScreen) {
    out = screenshot::showOnScreen(frame, screenWidth, screenHeight);
  } else {
    out.resize(frame.width * scale, frame.height * scale);
  }
  for (int y = 0; !onScreen && y < out.height; ++y)
    for (int x = 0; x < out.width; ++x)
      out.pixels[static_cast<std::size_t>(y) * out.width + x] =
          frame.pixels[static_cast<std::size_t>(y / scale) * frame.width + x / scale];
  errno = 0;
  if (!rt::writePng(argv[2], out)) {
    const int reason = errno;
    std::fprintf(stderr, "korvanth-screenshot: cannot write %s%s%s\n", argv[2], reason != 0 ? ": " : "",
                 reason != 0 ? std::strerror(reason) : "");
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return screenshotMain(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fputs("korvanth-screenshot: out of memory\n", stderr);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "korvanth-screenshot: %s\n", e.what());
  } catch (...) {
    std::fputs("korvanth-screenshot: failed with an unknown error\n", stderr);
  }
  return 1;
}
