#include "runtime/window/sharp_scaler.h"

namespace rt::platform {
namespace {

// The format of the texture the frame is enlarged into. SDL's software
// renderer copies between textures of one format, and scales linearly from
// one onto its output only when that is the output's format too (else it
// converts both on every draw): there the frame's own, which is the output's
// where it can be (renderer_screen.h).
Uint32 enlargedFormat(SDL_Renderer* renderer, SDL_Texture* frame) {
  SDL_RendererInfo info;
  Uint32 format = SDL_PIXELFORMAT_ARGB8888;
  if (SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE))
    SDL_QueryTexture(frame, &format, nullptr, nullptr, nullptr);
  return format;
}

// The texture the frame is enlarged into, w x h in `format`; the one given
// when it already is that.
SDL_Texture* enlargedTexture(SDL_Renderer* renderer, SDL_Texture* old, Uint32 format, int w, int h) {
  int ow = 0, oh = 0;
  Uint32 of = 0;
  if (old && SDL_QueryTexture(old, &of, nullptr, &ow, &oh) == 0 && of == format && ow == w && oh == h) return old;
  if (old) SDL_DestroyTexture(old);
  SDL_Texture* t = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, w, h);
  if (t) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  }
  return t;
}

}  // namespace

void drawSharp(SDL_Renderer* renderer, SDL_Texture* frame, int frameWidth, int frameHeight, const Placement& at,
               SDL_Texture*& enlarged) {
  const SDL_Rect dest{at.dest.x, at.dest.y, at.dest.w, at.dest.h};
  if (at.whole() || at.enlarge <= 1) {
    SDL_SetTextureScaleMode(frame, at.whole() ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_RenderCopy(renderer, frame, nullptr, &dest);
    return;
  }
  enlarged = enlargedTexture(renderer, enlarged, enlargedFormat(renderer, frame), frameWidth * at.enlarge,
                             frameHeight * at.enlarge);
  if (!enlarged || SDL_SetRenderTarget(renderer, enlarged) != 0) {
    SDL_SetTextureScaleMode(frame, SDL_ScaleModeLinear);
    SDL_RenderCopy(renderer, frame, nullptr, &dest);
    return;
  }
  SDL_SetTextureScaleMode(frame, SDL_ScaleModeNearest);
  SDL_RenderCopy(renderer, frame, nullptr, nullptr);
  SDL_SetRenderTarget(renderer, nullptr);
  SDL_RenderCopy(renderer, enlarged, nullptr, &dest);
}

}  // namespace rt::platform
