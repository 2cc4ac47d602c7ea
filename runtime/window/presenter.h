#pragma once
// Composing and presenting: the shown form composed into a frame of the
// logical display's size (a form of another size as its top left part on
// black), the note on how to stop a recording being shown over it for its
// first seconds, and the frame handed to the platform, which enlarges it
// onto the screen (platform.h). A frame is made only when something may
// have changed, when one is due (pacing.h) and when the window can show it.
#include <cstdint>
#include <functional>

#include "runtime/drawing/frame_buffer.h"
#include "runtime/forms/app.h"
#include "runtime/window/pacing.h"
#include "runtime/window/platform.h"

namespace rt {

class Presenter {
 public:
  explicit Presenter(platform::Screen& screen) : screen_(screen) {}
  // Once the screen is open: a black frame of the logical display's size,
  // shown at once. The renderer's first upload and present are by far its
  // slowest (shaders are built), and the first ticks of the game should not
  // wait for that.
  void showBlack();

  // Something may have changed since the last frame.
  void redraw() { dirty_ = true; }
  bool redrawWanted() const { return dirty_; }

  // The note that a recording is being shown, until the reading `untilNs`.
  void showNotice(std::int64_t untilNs) { noticeUntilNs_ = untilNs; }
  // When the note goes (negative: none shown).
  std::int64_t noticeEndsNs() const { return noticeShown() ? noticeUntilNs_ : -1; }

  // Composes and presents `app`'s shown form at `now`, if a frame is wanted
  // and due; `afterCompose` (when set) is called before it is shown.
  void present(App& app, Pacing& pacing, std::int64_t now,
               const std::function<void(std::int64_t frameMs)>& afterCompose);
  std::uint64_t framesShown() const { return framesShown_; }
  // Whether the window shows frames (not minimised or hidden).
  bool showing() const;

 private:
  bool noticeShown() const { return noticeUntilNs_ > 0; }

  platform::Screen& screen_;
  FrameBuffer frame_;
  FrameBuffer staging_;  // used only when a form is not display-sized or under the note
  bool dirty_ = true;
  std::int64_t noticeUntilNs_ = 0;
  std::uint64_t framesShown_ = 0;
};

}  // namespace rt
