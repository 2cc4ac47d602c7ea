#pragma once
// The program's way into a real window: all a program's main needs.
#include <functional>
#include <string>
#include <vector>

#include "runtime/forms/app.h"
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

// Opens the window, runs `program` on an App of the logical display's size
// and returns the exit status: 0 when the program returns, calls End or is
// closed (window close, Alt+F4, SIGINT, SIGTERM, SIGHUP, the window
// destroyed), or its feed is over; 1 with one line on stderr, starting with
// the program's name (its title in lower case), when there is no display or
// the program fails.
int runInWindow(const char* title, const std::function<void(App&)>& program, const WindowOptions& options = {});

// For a program that makes files before its window opens which are finished
// when the window closes (a recording): a close request from a signal
// (SIGINT, SIGTERM, SIGHUP) waits until the window is open, and is then a
// close like any other, instead of ending the process with its files half
// made.
void holdCloseSignals();

}  // namespace rt
