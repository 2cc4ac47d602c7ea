// A screen drawn through an SDL renderer: what a window does alike on a
// desktop and on Windows.
#include "runtime/window/renderer_screen.h"

#include <algorithm>
#include <cstdint>

#include "runtime/window/sharp_scaler.h"

namespace rt::platform {
namespace {

// No drawable side larger than this, whatever the renderer could take.
constexpr int kMaxDrawableSide = 16384;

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
  // The frame's pixels as they are (frame_buffer.h): no conversion on upload.
  SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, w, h);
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
  SDL_UpdateTexture(s.texture, nullptr, frame.pixels.data(), frame.width * static_cast<int>(sizeof(std::uint32_t)));
  SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
  SDL_RenderClear(s.renderer);
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(s.renderer, &ow, &oh);
  drawSharp(s.renderer, s.texture, frame.width, frame.height, placeFrame(ow, oh, frame.width, frame.height),
            s.enlarged);
  SDL_RenderPresent(s.renderer);
}

void outputSize(const Screen& s, int& width, int& height) {
  if (SDL_GetRendererOutputSize(s.renderer, &width, &height) != 0) width = height = 0;
}

}  // namespace rt::platform
