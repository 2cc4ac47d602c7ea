#include "runtime/window/sharp_scaler.h"

namespace rt::platform {
namespace {

// The texture the frame is enlarged into, w x h; the one given when it
// already has that size.
SDL_Texture* enlargedTexture(SDL_Renderer* renderer, SDL_Texture* old, int w, int h) {
  int ow = 0, oh = 0;
  if (old && SDL_QueryTexture(old, nullptr, nullptr, &ow, &oh) == 0 && ow == w && oh == h) return old;
  if (old) SDL_DestroyTexture(old);
  SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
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
  enlarged = enlargedTexture(renderer, enlarged, frameWidth * at.enlarge, frameHeight * at.enlarge);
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
