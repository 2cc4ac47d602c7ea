#include "runtime/window/presenter.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>

#include "runtime/drawing/compose.h"
#include "runtime/drawing/notice.h"
#include "runtime/forms/form.h"

namespace rt {
namespace {

constexpr const char* kShowingNotice = "A recorded game. Press Escape twice, or close the window, to stop.";

}  // namespace

bool Presenter::showing() const {
  return (SDL_GetWindowFlags(screen_.window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
}

void Presenter::showBlack() {
  frame_.resize(screen_.layout.width, screen_.layout.height);
  platform::present(screen_, frame_, 0);
}

void Presenter::present(App& app, Pacing& pacing, std::int64_t now,
                        const std::function<void(std::int64_t frameMs)>& afterCompose) {
  if (noticeShown() && now >= noticeUntilNs_) {
    noticeUntilNs_ = 0;
    dirty_ = true;  // once more, without the notice
  }
  if (!dirty_ || !pacing.frameDue(now)) return;
  // Nothing to see while minimised, or while another program has made the
  // window larger than the renderer can take: the game runs on, and the
  // window is drawn again when it can be.
  if (!showing()) return;
  if (!platform::drawableFits(screen_)) return;
  dirty_ = false;

  const int w = screen_.layout.width, h = screen_.layout.height;
  const FrameBuffer* shown = &frame_;
  if (Form* form = app.activeForm()) {
    composeForm(*form, frame_);
  } else {
    frame_.resize(w, h);  // nothing shown: black
  }
  if (frame_.width != w || frame_.height != h) {
    // A form not the display's size: its top left part on black.
    staging_.resize(w, h);
    int cw = std::min(w, frame_.width), ch = std::min(h, frame_.height);
    for (int y = 0; y < ch; ++y)
      std::copy_n(frame_.pixels.begin() + static_cast<std::ptrdiff_t>(y) * frame_.width, cw,
                  staging_.pixels.begin() + static_cast<std::ptrdiff_t>(y) * w);
    shown = &staging_;
  }
  if (noticeShown()) {
    if (shown != &staging_) staging_ = frame_;
    drawNotice(staging_, kShowingNotice);
    shown = &staging_;
  }
  if (afterCompose) afterCompose(app.now());

  platform::present(screen_, *shown, app.now());
  ++framesShown_;
}

}  // namespace rt
