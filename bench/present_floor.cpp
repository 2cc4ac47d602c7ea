// korvanth-present-floor [SECONDS] [plain]: what it costs just to show
// frames. An SDL2 program (no game, nothing of the run time but the display
// rule and the window's present) that fills a frame of the display the rule
// gives the screen (960 x 540 on every 16:9 screen) and presents it as the
// window does (its texture, upload, sharp enlargement), centred, 60 times a
// second, set up as the game's window is. With `plain`, SDL's usual way
// instead: the frame uploaded into a texture of its own format, the output
// cleared and the texture drawn onto it sharply. Prints the CPU time it took
// and its peak resident memory: the floor to hold the game's own figures
// against.
#include <SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "runtime/drawing/frame_buffer.h"
#include "runtime/forms/display.h"
#include "runtime/window/platform.h"
#include "runtime/window/renderer_screen.h"
#include "runtime/window/sharp_scaler.h"

namespace {

constexpr std::uint64_t kFramesPerSecond = 60;

double seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

}  // namespace

int main(int argc, char** argv) {
  double runSeconds = argc > 1 ? std::atof(argv[1]) : 10.0;
  const bool plain = argc > 2 && std::strcmp(argv[2], "plain") == 0;
  if (runSeconds <= 0 || (argc > 2 && !plain) || argc > 3) {
    std::fprintf(stderr, "usage: korvanth-present-floor [SECONDS] [plain]\n");
    return 2;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "korvanth-present-floor: no display available (%s)\n", SDL_GetError());
    return 1;
  }
  SDL_DisplayMode desktop{};
  SDL_GetDesktopDisplayMode(0, &desktop);
  SDL_Window* window = SDL_CreateWindow("present floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        std::max(desktop.w, 1), std::max(desktop.h, 1),
                                        SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
  if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, 0);
  int ow = 0, oh = 0;
  if (renderer) SDL_GetRendererOutputSize(renderer, &ow, &oh);
  const rt::DisplayLayout layout = rt::layoutForScreen(ow, oh);
  const int kWidth = layout.width, kHeight = layout.height;
  rt::platform::Screen screen;
  screen.window = window;
  screen.renderer = renderer;
  if (!renderer) {
    std::fprintf(stderr, "korvanth-present-floor: %s\n", SDL_GetError());
    return 1;
  }
  screen.texture = plain ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, kWidth,
                                             kHeight)
                         : rt::platform::makeTexture(renderer, kWidth, kHeight);
  if (!screen.texture) {
    std::fprintf(stderr, "korvanth-present-floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_SetTextureBlendMode(screen.texture, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(screen.texture, SDL_ScaleModeNearest);
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);

  rt::FrameBuffer frame;
  frame.resize(kWidth, kHeight);
  std::vector<std::uint32_t>& pixels = frame.pixels;
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  const Uint64 start = SDL_GetPerformanceCounter();
  const auto totalFrames = static_cast<std::uint64_t>(runSeconds * kFramesPerSecond);
  std::uint64_t frames = 0;
  bool quit = false;
  while (frames < totalFrames && !quit) {
    // A new picture each frame: a band that moves down a dark ground.
    std::fill(pixels.begin(), pixels.end(), 0xFF402010u);
    int band = static_cast<int>(frames % kHeight);
    std::fill_n(pixels.begin() + static_cast<std::ptrdiff_t>(band) * kWidth, kWidth * std::min(8, kHeight - band),
                0xFF00C8FFu);
    if (plain) {
      SDL_UpdateTexture(screen.texture, nullptr, pixels.data(), kWidth * static_cast<int>(sizeof(std::uint32_t)));
      SDL_GetRendererOutputSize(renderer, &ow, &oh);
      SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
      SDL_RenderClear(renderer);
      rt::platform::drawSharp(renderer, screen.texture, kWidth, kHeight, rt::placeFrame(ow, oh, kWidth, kHeight),
                              screen.enlarged);
      SDL_RenderPresent(renderer);
    } else {
      rt::platform::present(screen, frame, 0);
    }
    ++frames;

    // Sleep until the next frame is due, handling events meanwhile; frames
    // are due at fixed times from the start, so late ones do not add up.
    Uint64 due = start + frames * frequency / kFramesPerSecond;
    while (true) {
      Uint64 now = SDL_GetPerformanceCounter();
      if (now >= due) break;
      auto waitMs = static_cast<int>((due - now) * 1000 / frequency) + 1;
      SDL_Event e;
      if (SDL_WaitEventTimeout(&e, waitMs) && e.type == SDL_QUIT) quit = true;
    }
  }
  double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(frequency);

  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  double cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  std::printf("present floor: %llu frames of %dx%d shown x%.2f in %.2f s (%.1f a second), renderer %s%s\n",
              static_cast<unsigned long long>(frames), kWidth, kHeight, layout.placement.scale, elapsed,
              static_cast<double>(frames) / elapsed, info.name ? info.name : "?",
              (info.flags & SDL_RENDERER_PRESENTVSYNC) ? " with vsync" : "");
  std::printf("CPU: user %.2f s + system %.2f s = %.2f s, %.1f%% of one core; peak RSS %.1f MiB\n",
              seconds(usage.ru_utime), seconds(usage.ru_stime), cpu, 100.0 * cpu / elapsed,
              static_cast<double>(usage.ru_maxrss) / 1024.0);
  if (screen.enlarged) SDL_DestroyTexture(screen.enlarged);
  SDL_DestroyTexture(screen.texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
