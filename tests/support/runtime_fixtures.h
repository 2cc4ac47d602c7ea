#pragma once
// Small forms for the run time's own tests: timers that write down when they
// tick, a layout for click and key routing, and forms that note their events.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "runtime/forms/app.h"
#include "runtime/forms/form.h"

namespace rttest {

constexpr rt::Single px(double pixels) { return static_cast<rt::Single>(pixels * rt::kTwipsPerPixel); }


// A form whose timers log "name@time" each time they tick. Handlers can be
// extended per test with `also`.
class TickLog {
 public:
  TickLog() : app(800, 600), form(app, "frmTicks") {}

  // A new timer, stopped; its tick logs and then runs `also` (if any).
  rt::Timer& timer(const std::string& name, std::function<void()> also = {});
  void advanceTo(std::int64_t time) { app.scheduler().advanceTo(time); }
  std::int64_t now() const { return app.now(); }

  rt::App app;
  rt::Form form;
  std::vector<std::string> log;

 private:
  std::deque<rt::Timer> timers_;  // stable addresses
};

// A form laid out for click routing, front to back:
//   cmdFront  (100,100 40x20)  a button with a Click handler, over...
//   lblPlain  (90,90 100x100)  a label without one, over...
//   fraBox    (50,50 200x200)  a frame holding cmdInside at (10,10) 40x20
//                              (so at 60,60 on the form) and shpInside at
//                              (100,150) 50x30, which takes no clicks
//   shpBack   (0,0 300x300)    a shape with a Click handler behind it all
// on a 400 x 400 form.
// Every click lands in `clicks` by name; the form's own as "frmClicks".
class ClickForm : public rt::Form {
 public:
  explicit ClickForm(rt::App& app);
  void Click() override { clicks.push_back(name()); }
  void KeyDown(rt::Integer keyCode, rt::Integer) override { keys.push_back(keyCode); }

  rt::CommandButton cmdFront{*this, "cmdFront"};
  rt::Label lblPlain{*this, "lblPlain"};
  rt::Frame fraBox{*this, "fraBox"};
  rt::CommandButton cmdInside{*this, "cmdInside"};
  rt::Shape shpInside{*this, "shpInside"};
  rt::Shape shpBack{*this, "shpBack"};

  std::vector<std::string> clicks;
  std::vector<int> keys;
};

// A form that notes its events in a shared log as "name Event". Its Click
// runs `onClick` (unload it, end the program, ...).
class EventForm : public rt::Form {
 public:
  EventForm(rt::App& app, std::string name, std::vector<std::string>& log) : rt::Form(app, std::move(name)), log_(log) {
    created();
  }
  void Load() override;
  void Activate() override { log_.push_back(name() + " Activate"); }
  void Click() override;

  std::function<void()> onLoad;  // runs inside Load, after it is noted
  std::function<void()> onClick;

 private:
  std::vector<std::string>& log_;
};

}  // namespace rttest
