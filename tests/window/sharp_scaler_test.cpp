// Sharp scaling as SDL's software renderer draws it (no display needed): at
// a scale that is not whole (from 2 up, where a logical pixel is wider than
// its two edges) every logical pixel is a block of even size, only its edges
// blend, over one pixel at most; at a whole scale blocks alone.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "runtime/forms/display.h"
#include "runtime/window/sharp_scaler.h"

namespace {

constexpr int kFrameW = 8, kFrameH = 1;
// Columns of alternating pure colours: red, green, blue, white, ...
constexpr std::uint32_t kColours[] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFFFFFFFFu};  // ABGR

// One row of what the renderer shows for the frame on an output `ow` wide.
std::vector<std::uint32_t> shownRow(int ow, int oh) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, ow, oh, 32, SDL_PIXELFORMAT_ABGR8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  SDL_Texture* frame =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, kFrameW, kFrameH);
  std::vector<std::uint32_t> pixels(kFrameW * kFrameH);
  for (int x = 0; x < kFrameW; ++x) pixels[static_cast<std::size_t>(x)] = kColours[x % 4];
  SDL_UpdateTexture(frame, nullptr, pixels.data(), kFrameW * 4);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_Texture* enlarged = nullptr;
  rt::platform::drawSharp(renderer, frame, kFrameW, kFrameH, rt::placeFrame(ow, oh, kFrameW, kFrameH), enlarged);
  SDL_RenderPresent(renderer);
  std::vector<std::uint32_t> row(static_cast<std::size_t>(ow));
  const auto* p = static_cast<const std::uint32_t*>(surface->pixels);
  const rt::Placement at = rt::placeFrame(ow, oh, kFrameW, kFrameH);
  const int middle = at.dest.y + at.dest.h / 2;
  for (int x = 0; x < ow; ++x) row[static_cast<std::size_t>(x)] = p[middle * surface->pitch / 4 + x] | 0xFF000000u;
  if (enlarged) SDL_DestroyTexture(enlarged);
  SDL_DestroyTexture(frame);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  return row;
}

bool pure(std::uint32_t c) {
  for (std::uint32_t k : kColours)
    if (c == k) return true;
  return false;
}

TEST(SharpScaler, EveryLogicalPixelABlockOfEvenSizeWithOnlyItsEdgesBlended) {
  struct Case {
    int ow, oh;
  };
  // 8 x 1 shown at 2.5, 2.75 and 3.25, and at 2 and 3.
  for (const Case c : {Case{20, 3}, Case{22, 3}, Case{26, 4}, Case{16, 2}, Case{24, 3}}) {
    const std::vector<std::uint32_t> row = shownRow(c.ow, c.oh);
    const rt::Placement at = rt::placeFrame(c.ow, c.oh, kFrameW, kFrameH);
    // Runs of one pure colour, and the blended pixels between them.
    std::vector<int> runs;
    int blendedInARow = 0, blended = 0, run = 0;
    std::uint32_t last = 0;
    for (std::uint32_t px : row) {
      if (pure(px)) {
        if (px == last) {
          ++run;
        } else {
          if (run) runs.push_back(run);
          run = 1;
          last = px;
        }
        blendedInARow = 0;
      } else {
        ++blendedInARow;
        ++blended;
        EXPECT_LE(blendedInARow, 1) << c.ow << ": an edge blends over more than one pixel";
      }
    }
    if (run) runs.push_back(run);
    ASSERT_EQ(runs.size(), static_cast<std::size_t>(kFrameW)) << c.ow << ": every logical pixel shows";
    // The inner blocks: none wider than another by more than the blend.
    int least = c.ow, most = 0;
    for (std::size_t i = 1; i + 1 < runs.size(); ++i) {
      least = std::min(least, runs[i]);
      most = std::max(most, runs[i]);
    }
    EXPECT_LE(most - least, 1) << c.ow;
    if (at.whole()) {
      for (int r : runs) EXPECT_EQ(r, at.enlarge) << c.ow << ": at a whole scale, blocks alone";
      EXPECT_EQ(blended, 0) << c.ow;
    } else {
      // Not nearest-neighbour alone, whose columns would be uneven and hard.
      EXPECT_GT(blended, 0) << c.ow << ": at a scale not whole, the edges blend";
    }
  }
}

}  // namespace
