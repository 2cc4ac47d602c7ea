/*
 * Applies a pending toggle once; the mode flips only when the platform accepts it.
 */
#include "runtime/window/full_screen.h"

namespace rt {

bool FullScreen::apply(const platform::Screen& screen) {
  if (!wanted_) return false;
  wanted_ = false;
  if (platform::setFullScreen(screen, !fullScreen_)) fullScreen_ = !fullScreen_;
  return true;
}

}  // namespace rt
