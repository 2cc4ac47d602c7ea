#pragma once
// Full screen or a window showing the same logical display: the run time's
// own keys (Alt+Enter, F11) ask for the other mode, requests coalesce until
// the turn of the loop ends, and the platform then carries out the last one
// (platform.h).
#include "runtime/window/platform.h"

namespace rt {

class FullScreen {
 public:
  // Asks for the other mode; asked twice before the turn ends, for none.
  void toggle() { wanted_ = !wanted_; }
  bool wanted() const { return wanted_; }
  // Carries out the request, if there is one: true when there was (the
  // window is then drawn anew, whether the platform took it or not).
  bool apply(const platform::Screen& screen);

 private:
  bool fullScreen_ = true;  // the window opens full screen
  bool wanted_ = false;
};

}  // namespace rt
