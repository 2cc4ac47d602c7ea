// The program's run in a window: the backend opened, the program run on an
// App of its logical display's size, and how it ended told.
#include "runtime/window/run_in_window.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <string>

#include "runtime/window/sdl_backend.h"

namespace rt {

void holdCloseSignals() { platform::holdCloseSignals(); }

int runInWindow(const char* title, const std::function<void(App&)>& program, const WindowOptions& options) {
  // Messages start with the program's name: its title, as a command is spelt.
  std::string name = title;
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  std::unique_ptr<SdlBackend> backend;
  try {
    backend = std::make_unique<SdlBackend>(title, options);
  } catch (const DisplayUnavailable& e) {
    std::fprintf(stderr, "%s: no display available (%s)\n", name.c_str(), e.what());
    return 1;
  }
  App app(backend->layout().width, backend->layout().height);
  app.setBackend(backend.get());
  if (options.input.recorder) options.input.recorder->start(app.widthPixels(), app.heightPixels());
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
  return status;
}

}  // namespace rt
