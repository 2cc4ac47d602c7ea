// korvanth-screenshot SCRIPT OUT.png [SCALE]: plays a replay script headless
// and writes what the window would show at its end, enlarged by SCALE (1 to 4).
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
#include "replay/runner.h"
#include "recording/script.h"

namespace {

constexpr int kMinScale = 1, kMaxScale = 4;

// A whole number of plain decimal digits within the scale's range, or 0.
int readScale(std::string_view text) {
  int scale = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), scale);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return 0;
  return scale >= kMinScale && scale <= kMaxScale ? scale : 0;
}

int screenshotMain(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: korvanth-screenshot SCRIPT OUT.png [SCALE]\n");
    return 2;
  }
  const int scale = argc == 4 ? readScale(argv[3]) : 1;
  if (scale == 0) {
    std::fprintf(stderr, "korvanth-screenshot: SCALE is a whole number from %d to %d, not '%s'\n", kMinScale,
                 kMaxScale, argv[3]);
    return 2;
  }
  const recording::ParseResult parsed = recording::parseScriptFile(argv[1]);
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
  out.resize(frame.width * scale, frame.height * scale);
  for (int y = 0; y < out.height; ++y)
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
