/*
 * Sets up the test forms: TickLog's timers log their name and the app clock before any extra
 * action, ClickForm places its controls in twips and fixes their stacking, and EventForm notes
 * each event before running the test's hook.
 */
#include "tests/support/runtime_fixtures.h"

namespace rttest {

rt::Timer& TickLog::timer(const std::string& name, std::function<void()> also) {
  rt::Timer& t = timers_.emplace_back(form, name);
  // name is copied into the handler, so the log line does not depend on the caller's string
  // outliving this call.
  t.onTimer = [this, name, also = std::move(also)] {
    log.push_back(name + "@" + std::to_string(app.now()));
    if (also) also();
  };
  return t;
}

ClickForm::ClickForm(rt::App& app) : rt::Form(app, "frmClicks") {
  Width = px(400);
  Height = px(400);
  cmdFront.Move(px(100), px(100), px(40), px(20));
  lblPlain.Move(px(90), px(90), px(100), px(100));
  fraBox.Move(px(50), px(50), px(200), px(200));
  cmdInside.Move(px(10), px(10), px(40), px(20));
  shpInside.Move(px(100), px(150), px(50), px(30));
  shpBack.Move(px(0), px(0), px(300), px(300));
  cmdFront.onClick = [this] { clicks.push_back("cmdFront"); };
  cmdInside.onClick = [this] { clicks.push_back("cmdInside"); };
  shpBack.onClick = [this] { clicks.push_back("shpBack"); };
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
