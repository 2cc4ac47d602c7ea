#pragma once
// What the window hands the program, noted as it happens: every key and
// every click that reached something, with the time on the game's clock at
// which the program got it (after every tick due by then had run). A
// recording made of these notes plays back exactly on the virtual clock.
#include <cstdint>
#include <string>

#include "runtime/values/values.h"

namespace rt {

class App;

class InputRecorder {
 public:
  virtual ~InputRecorder() = default;
  // The logical display the program runs on, before any input.
  virtual void start(int widthPixels, int heightPixels) = 0;
  virtual void key(std::int64_t t, Integer keyCode) = 0;
  // `target`: the name of what the click reached (a control, or the form).
  virtual void click(std::int64_t t, const std::string& target) = 0;
  // The desktop asks the program to close (a window close, a signal): the
  // program's forms still stand.
  virtual void closing(const App& app) = 0;
  // The program ended itself (End) at t.
  virtual void ended(std::int64_t t) = 0;
  // The display is gone for good (its server ended): the program ends now,
  // from inside the call that found out, and never returns to its forms.
  // `app` is the program's, standing between two inputs, or null before
  // the program started. By default the same as a close request.
  virtual void displayLost(const App* app) {
    if (app) closing(*app);
  }
};

}  // namespace rt
