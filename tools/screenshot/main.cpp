// korvanth-screenshot SCRIPT OUT.png [SCALE]: plays a replay script headless
// and writes what the window would show at its end, enlarged by SCALE (1 to 4).
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "battle/program.h"
#include "runtime/compose.h"
#include "runtime/form.h"
#include "runtime/png_io.h"
#include "tools/replay/runner.h"
#include "tools/replay/script.h"

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: korvanth-screenshot SCRIPT OUT.png [SCALE]\n");
    return 2;
  }
  int scale = argc == 4 ? std::atoi(argv[3]) : 1;
  if (scale < 1 || scale > 4) {
    std::fprintf(stderr, "korvanth-screenshot: SCALE is 1 to 4\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "korvanth-screenshot: cannot read %s\n", argv[1]);
    return 2;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  replay::ParseResult parsed = replay::parseScript(text);
  if (!parsed.ok) {
    std::fprintf(stderr, "%s\n", parsed.error.text().c_str());
    return 2;
  }
  const replay::Script& script = parsed.script;

  // Compose at the frames of the script's last sixtieth of a second.
  rt::FrameBuffer frame;
  replay::RunOptions options;
  options.printDumps = false;
  options.onFrame = [&](rt::App& app) {
    if (app.now() + 1000 / 60 >= script.totalMs && app.activeForm()) rt::composeForm(*app.activeForm(), frame);
  };
  std::ostringstream ignored;
  replay::runScript(script, korvanth::runGame, ignored, options);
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
  if (!rt::writePng(argv[2], out)) {
    std::fprintf(stderr, "korvanth-screenshot: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
