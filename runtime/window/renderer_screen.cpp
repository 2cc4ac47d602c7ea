// A screen drawn through an SDL renderer: what a window does alike on a
// desktop and on Windows.
#include "runtime/window/renderer_screen.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "runtime/window/sharp_scaler.h"

namespace rt::platform {
namespace {

// No drawable side larger than this, whatever the renderer could take.
constexpr int kMaxDrawableSide = 16384;

// Whether a pixel format is the frame's with red and blue swapped (0xXXRRGGBB).
bool redFirst(Uint32 format) { return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888; }

// The frame's texture format: the frame's own (frame_buffer.h) on a GPU
// renderer, uploaded without conversion. SDL's software renderer enlarges a
// texture of another format than its window's one pixel at a time through its
// general converter, but one of the same format by copying: there the
// texture takes the window's format where that is the frame's with red and
// blue swapped, and the swap is made on upload, once per logical pixel.
Uint32 frameTextureFormat(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE))
    return SDL_PIXELFORMAT_ABGR8888;
  SDL_Window* window = SDL_RenderGetWindow(renderer);
  const Uint32 windowFormat = window ? SDL_GetWindowPixelFormat(window) : Uint32{SDL_PIXELFORMAT_UNKNOWN};
  return redFirst(windowFormat) ? windowFormat : Uint32{SDL_PIXELFORMAT_ABGR8888};
}

// A pixel of the frame as one with red and blue swapped, and back.
constexpr std::uint32_t swapRedBlue(std::uint32_t p) { return (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu); }

// `count` pixels so swapped, four at a time where they can be.
void swapRedBlue(const std::uint32_t* from, std::uint32_t* to, int count) {
  using Four = std::uint32_t __attribute__((vector_size(16)));
  int x = 0;
  for (; x + 4 <= count; x += 4) {
    Four p;
    std::memcpy(&p, from + x, sizeof p);
    p = (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
    std::memcpy(to + x, &p, sizeof p);
  }
  for (; x < count; ++x) to[x] = swapRedBlue(from[x]);
}

// The frame into a texture of `format`, which is the frame's own or the
// frame's with red and blue swapped.
void upload(SDL_Texture* texture, Uint32 format, const FrameBuffer& frame) {
  const int rowBytes = frame.width * static_cast<int>(sizeof(std::uint32_t));
  if (!redFirst(format)) {
    SDL_UpdateTexture(texture, nullptr, frame.pixels.data(), rowBytes);
    return;
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return;
  for (int y = 0; y < frame.height; ++y)
    swapRedBlue(frame.pixels.data() + static_cast<std::size_t>(y) * frame.width,
                reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(pixels) + static_cast<std::size_t>(y) * pitch),
                frame.width);
  SDL_UnlockTexture(texture);
}

}  // namespace

bool openHiddenWindow(Screen& s, const char* title) {
  int w = 1280, h = 720;
  SDL_DisplayMode desktop;
  if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
    w = desktop.w;
    h = desktop.h;
  }
  s.window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                              SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
  if (!s.window) return false;
  s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, 0);  // any renderer, software included
  return s.renderer != nullptr;
}

bool layOutShownWindow(Screen& s, Size least) {
  int pw = 0, ph = 0;
  if (SDL_GetRendererOutputSize(s.renderer, &pw, &ph) != 0 || pw <= 0 || ph <= 0) return false;
  s.layout = layoutForScreen(pw, ph, least);
  s.texture = makeTexture(s.renderer, s.layout.width, s.layout.height);
  if (!s.texture) return false;
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(s.renderer, &info) == 0) s.vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  return true;
}

std::string sdlError() {
  const char* e = SDL_GetError();
  return e && *e ? e : "unknown SDL error";
}

int maxDrawableSide(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  int side = kMaxDrawableSide;
  if (SDL_GetRendererInfo(renderer, &info) == 0) {
    if (info.max_texture_width > 0) side = std::min(side, info.max_texture_width);
    if (info.max_texture_height > 0) side = std::min(side, info.max_texture_height);
  }
  return side;
}

SDL_Texture* makeTexture(SDL_Renderer* renderer, int w, int h) {
  SDL_Texture* t = SDL_CreateTexture(renderer, frameTextureFormat(renderer), SDL_TEXTUREACCESS_STREAMING, w, h);
  if (t) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);  // the frame's alpha byte is ignored
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
  }
  return t;
}

bool resize(Screen& s, int widthPixels, int heightPixels, std::string& error) {
  SDL_Texture* t = makeTexture(s.renderer, widthPixels, heightPixels);
  if (!t) {
    error = sdlError();
    return false;
  }
  SDL_DestroyTexture(s.texture);
  s.texture = t;
  if (s.enlarged) SDL_DestroyTexture(s.enlarged);
  s.enlarged = nullptr;
  s.layout.width = widthPixels;
  s.layout.height = heightPixels;
  return true;
}

void present(Screen& s, const FrameBuffer& frame, std::int64_t) {
  Uint32 format = SDL_PIXELFORMAT_ABGR8888;
  SDL_QueryTexture(s.texture, &format, nullptr, nullptr, nullptr);
  upload(s.texture, format, frame);
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(s.renderer, &ow, &oh);
  const Placement at = placeFrame(ow, oh, frame.width, frame.height);
  // Black around the frame; a frame that covers the output leaves none.
  if (at.dest.x > 0 || at.dest.y > 0 || at.dest.x + at.dest.w < ow || at.dest.y + at.dest.h < oh) {
    SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
    SDL_RenderClear(s.renderer);
  }
  drawSharp(s.renderer, s.texture, frame.width, frame.height, at, s.enlarged);
  SDL_RenderPresent(s.renderer);
}

void outputSize(const Screen& s, int& width, int& height) {
  if (SDL_GetRendererOutputSize(s.renderer, &width, &height) != 0) width = height = 0;
}

}  // namespace rt::platform
