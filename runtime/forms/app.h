#pragma once
// The program's run time: the clock and timers, Rnd, the screen, the forms
// that exist, the backend that waits for input, and End.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/values/random.h"
#include "runtime/forms/scheduler.h"
#include "runtime/values/values.h"

namespace rt {

class Form;
class Backend;

// Thrown by End (and by a close request): unwinds every handler and loop.
struct ProgramEnd {};

class App {
 public:
  // A logical display of width x height pixels.
  App(int widthPixels, int heightPixels);
  ~App();

  // Screen size in twips.
  Single ScreenWidth() const { return static_cast<Single>(width_ * kTwipsPerPixel); }
  Single ScreenHeight() const { return static_cast<Single>(height_ * kTwipsPerPixel); }
  int widthPixels() const { return width_; }
  int heightPixels() const { return height_; }

  Scheduler& scheduler() { return scheduler_; }
  std::int64_t now() const { return scheduler_.now(); }
  float Rnd() { return random_.Rnd(); }
  Random& random() { return random_; }

  // Stops the program at once: no further event or tick runs.
  [[noreturn]] void End();
  bool ended() const { return ended_; }

  void setBackend(Backend* backend) { backend_ = backend; }
  Backend* backend() const { return backend_; }
  // Runs events and ticks until `done` holds (a modal wait, or the program's
  // main loop with a `done` that never holds). Without a backend there is
  // nothing to wait on: a std::logic_error, not a wait that silently ends.
  void runUntil(const std::function<bool()>& done);

  // Forms that exist, in creation order; the shown forms, top last.
  const std::vector<Form*>& forms() const { return forms_; }
  Form* findForm(const std::string& name) const;
  Form* activeForm() const { return shown_.empty() ? nullptr : shown_.back(); }

 private:
  friend class Form;
  void addForm(Form* form) { forms_.push_back(form); }
  void removeForm(Form* form);
  void pushShown(Form* form);
  void popShown(Form* form);

  int width_, height_;
  Scheduler scheduler_;
  Random random_;
  Backend* backend_ = nullptr;
  bool ended_ = false;
  std::vector<Form*> forms_;
  std::vector<Form*> shown_;
};

// What waits for input: a real window, or a test driver on a virtual clock.
class Backend {
 public:
  virtual ~Backend() = default;
  // Runs ticks and input in time order until done() holds.
  virtual void runUntil(App& app, const std::function<bool()>& done) = 0;
};

}  // namespace rt
