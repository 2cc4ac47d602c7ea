#pragma once
// The program's way into a real window: all a program's main needs.
#include <functional>

#include "runtime/forms/app.h"
#include "runtime/window/window_options.h"

namespace rt {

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
