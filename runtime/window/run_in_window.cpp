// The program's run in a window: the backend opened, the program run on an
// App of its logical display's size, and how it ended told.
#include "runtime/window/run_in_window.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "runtime/window/window_backend.h"

namespace rt {

void holdCloseSignals() { platform::holdCloseSignals(); }

namespace {

// What a lost display must finish: the running program and its recorder.
struct Running {
  std::string name;  // for messages
  InputRecorder* recorder = nullptr;
  App* app = nullptr;
  const WindowBackend* backend = nullptr;
} running;

// The display gone: nothing can be shown or asked of it again, and the
// platform ends the process once this returns. The recording is finished
// here, with the program's state as it stands between two inputs.
void displayLost(const std::string& display) {
  std::fprintf(stderr, "%s: the display %s was lost\n", running.name.c_str(), display.c_str());
  std::fflush(stderr);
  const bool closed = running.backend && running.backend->closedFromOutside();
  if (running.recorder && !closed) running.recorder->displayLost(running.app);
}

}  // namespace

int runInWindow(const char* title, const std::function<void(App&)>& program, const WindowOptions& options) {
  // Messages start with the program's name: its title, as a command is spelt.
  std::string name = title;
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  running = {name, options.input.recorder, nullptr, nullptr};
  std::unique_ptr<WindowBackend> backend;
  try {
    backend = std::make_unique<WindowBackend>(title, options, displayLost);
  } catch (const DisplayUnavailable& e) {
    std::fprintf(stderr, "%s: no display available (%s)\n", name.c_str(), e.what());
    return 1;
  }
  App app(backend->layout().width, backend->layout().height);
  app.setBackend(backend.get());
  if (options.input.recorder) options.input.recorder->start(app.widthPixels(), app.heightPixels());
  running.app = &app;
  running.backend = backend.get();
  int status = 0;
  try {
    program(app);
  } catch (const ProgramEnd&) {
    // End, or a close request: a normal way out.
    if (options.input.recorder && !backend->closedFromOutside()) options.input.recorder->ended(app.now());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), e.what());
    status = 1;
  }
  platform::ended(status);
  running = {};
  return status;
}

}  // namespace rt
