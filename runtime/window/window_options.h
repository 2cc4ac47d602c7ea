#pragma once
// What a program asks of its window: how input is recorded or fed, the least
// display its form needs, where a page's own controls keep clear, and the
// display a recording was made on.
#include <vector>

#include "runtime/forms/display.h"
#include "runtime/input/window_input.h"

namespace rt {

struct WindowOptions {
  // What the window's input rules take: a recording to note inputs in, one
  // to show again in place of the player, the control a gamepad's Back
  // clicks (runtime/input/window_input.h).
  WindowInputOptions input;
  // The least logical display the program's form needs (its design size):
  // a screen's display gets more lines where it would be smaller. 0: none.
  int designWidth = 0, designHeight = 0;
  // Where a page's own controls laid over the frame must not lie (in a web
  // page: handed to the page's scripts with the frame's place).
  std::vector<NamedRect> keepClear;
  // A logical display of this size instead of the screen's (a recording
  // shown again on the display it was made on); 0: the screen's.
  int displayWidth = 0, displayHeight = 0;
};

}  // namespace rt
