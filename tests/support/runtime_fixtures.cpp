#include "support/runtime_fixtures.h"

namespace rttest {

void place(rt::Control& control, double x, double y, double w, double h) {
  control.Left = px(x);
  control.Top = px(y);
  control.Width = px(w);
  control.Height = px(h);
}

rt::Timer& TickLog::timer(const std::string& name, std::function<void()> also) {
  rt::Timer& t = timers_.emplace_back(form, name);
  t.onTimer = [this, name, also = std::move(also)] {
    log.push_back(name + "@" + std::to_string(app.now()));
    if (also) also();
  };
  return t;
}

ClickForm::ClickForm(rt::App& app) : rt::Form(app, "frmClicks") {
  Width = px(400);
  Height = px(400);
  place(cmdFront, 100, 100, 40, 20);
  place(lblPlain, 90, 90, 100, 100);
  place(fraBox, 50, 50, 200, 200);
  place(cmdInside, 10, 10, 40, 20);
  place(shpInside, 100, 150, 50, 30);
  place(shpBack, 0, 0, 300, 300);
  cmdFront.Click = [this] { clicks.push_back("cmdFront"); };
  cmdInside.Click = [this] { clicks.push_back("cmdInside"); };
  shpBack.Click = [this] { clicks.push_back("shpBack"); };
  fraBox.setDrawOrder({&cmdInside, &shpInside});
  setDrawOrder({&cmdFront, &lblPlain, &fraBox, &shpBack});
  created();
}

void EventForm::Load() {
  log_.push_back(name() + " Load");
  if (onLoad) onLoad();
}

void EventForm::Click() {
  log_.push_back(name() + " Click");
  if (onClick) onClick();
}

}  // namespace rttest
