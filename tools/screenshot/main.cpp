// korvanth-screenshot SCRIPT OUT.png [SCALE | SCREEN]: plays a replay script
// headless and writes what the window would show at its end, enlarged by
// SCALE (1 to 4), or the whole of a SCREEN of WIDTHxHEIGHT pixels (the frame
// placed and sharply scaled as the window shows it there).
//
// korvanth-screenshot --frames [--from MS] SCRIPT OUT: every frame the
// window would show at 60 frames a second, from the time MS on the game's
// clock (0 unless given) to the script's end, at the display's size, as
// binary PPM images one after another in OUT (- for standard output): what
// korvanth-flashes reads.
//
// Exit status: 0 when the picture was written; 2, before anything runs, for
// bad arguments, a malformed script ("line N: ...") or an unreadable one
// ("FILE: reason"); 1 when the program ended or failed before the script's
// end, the picture could not be written, or anything else failed (one line
// on stderr).
#include <cerrno>
#include <csignal>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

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

// Parses the script at `path`, or says why not (status 2).
bool parseScript(const char* path, recording::ParseResult& parsed) {
  parsed = recording::parseScriptFile(path, {korvanth::kClickTargets, korvanth::kStateForms});
  if (parsed.unreadable) {
    std::fprintf(stderr, "%s: %s\n", path, parsed.error.message.c_str());
    return false;
  }
  if (!parsed.ok) {
    std::fprintf(stderr, "%s\n", parsed.error.text().c_str());
    return false;
  }
  return true;
}

// The frames from `fromMs` on, written as they are composed.
int framesMain(int argc, char** argv) {
  int at = 2;
  long long fromMs = 0;
  if (argc > at && std::string_view(argv[at]) == "--from") {
    fromMs = argc > at + 1 ? readWhole(argv[at + 1], 0, 1'000'000'000) : 0;
    if (fromMs == 0 && (argc <= at + 1 || std::string_view(argv[at + 1]) != "0")) {
      std::fprintf(stderr, "korvanth-screenshot: --from takes the milliseconds on the game's clock, 0 to 1000000000\n");
      return 2;
    }
    at += 2;
  }
  if (argc != at + 2) {
    std::fprintf(stderr, "usage: korvanth-screenshot --frames [--from MS] SCRIPT OUT\n");
    return 2;
  }
  recording::ParseResult parsed;
  if (!parseScript(argv[at], parsed)) return 2;
  const std::string_view outName = argv[at + 1];
#ifdef SIGPIPE
  std::signal(SIGPIPE, SIG_IGN);  // a reader gone is a write that fails, said in words
#endif
  std::FILE* out = outName == "-" ? stdout : std::fopen(argv[at + 1], "wb");
  if (!out) {
    std::fprintf(stderr, "korvanth-screenshot: cannot write %s: %s\n", argv[at + 1], std::strerror(errno));
    return 1;
  }
  rt::FrameBuffer frame;
  std::vector<std::uint8_t> rgb;
  bool written = true;
  replay::RunOptions options;
  options.printDumps = false;
  options.onFrame = [&](rt::App& app) {
    if (app.now() < fromMs || !written) return;
    if (app.activeForm()) {
      rt::composeForm(*app.activeForm(), frame);
    } else {
      frame.resize(app.widthPixels(), app.heightPixels());
    }
    rgb.resize(frame.pixels.size() * 3);
    for (std::size_t i = 0; i < frame.pixels.size(); ++i) {
      const std::uint32_t p = frame.pixels[i];
      rgb[i * 3] = static_cast<std::uint8_t>(rt::redOfPixel(p));
      rgb[i * 3 + 1] = static_cast<std::uint8_t>(rt::greenOfPixel(p));
      rgb[i * 3 + 2] = static_cast<std::uint8_t>(rt::blueOfPixel(p));
    }
    const std::string header =
        "P6\n" + std::to_string(frame.width) + " " + std::to_string(frame.height) + "\n255\n";
    written = std::fwrite(header.data(), 1, header.size(), out) == header.size() &&
              std::fwrite(rgb.data(), 1, rgb.size(), out) == rgb.size();
  };
  std::ostringstream ignored;
  try {
    replay::runScript(parsed.script, parsed.script.calm ? korvanth::runCalmGame : korvanth::runGame, ignored, options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "korvanth-screenshot: the program failed: %s\n", e.what());
    return 1;
  }
  if (std::fflush(out) != 0 || !written || (out != stdout && std::fclose(out) != 0)) {
    std::fprintf(stderr, "korvanth-screenshot: cannot write %s: %s\n", argv[at + 1], std::strerror(errno));
    return 1;
  }
  return 0;
}

int screenshotMain(int argc, char** argv) {
  if (argc >= 2 && std::string_view(argv[1]) == "--frames") return framesMain(argc, argv);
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
  recording::ParseResult parsed;
  if (!parseScript(argv[1], parsed)) return 2;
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
    replay::runScript(script, script.calm ? korvanth::runCalmGame : korvanth::runGame, ignored, options);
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
