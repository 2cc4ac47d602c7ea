/*
 * Runs a form's life and routes its input. Construction registers the form with the App, and
 * created() starts the timers. Show loads the form once, pushes it onto the App's shown forms and
 * activates it; Unload stops every timer and pops it. A click goes to the front-most visible
 * control with a handler, looking inside frames first, and otherwise to the form's Click.
 * surfaceHash folds the drawn dots into one FNV-1a value.
 */
#include "runtime/forms/form.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "runtime/forms/app.h"

namespace rt {

Form::Form(App& app, std::string name) : app_(&app), name_(std::move(name)) { app.addForm(this); }

Form::~Form() {
  // Each timer withdraws from the scheduler as it is destroyed.
  app_->popShown(this);
  // Deregisters the form so the App keeps no pointer to a destroyed form.
  app_->removeForm(this);
}

void Form::addControl(Control& control) {
  controls_.push_back(&control);
}

void Form::created() {
  created_ = true;
  // Only timers with a positive design interval start, in the order they registered.
  for (Timer* t : timers_)
    if (t->designInterval() > 0) t->setInterval(t->designInterval());
}

void Form::Show(bool modal) {
  if (!created_)
    throw std::logic_error("form " + name_ + " was shown before its constructor called created(), so its timers never started");
  if (!loaded_) {
    loaded_ = true;
    Load();
  }
  // A Load that calls Unload clears loaded_, so the form is never pushed or activated.
  if (!loaded_) return;  // unloaded during its own Load
  app_->pushShown(this);
  Activate();
  // runUntil returns only once Unload has cleared loaded_.
  if (modal) app_->runUntil([this] { return !loaded_; });
}

void Form::Unload() {
  if (!loaded_) return;
  // Cleared before the timers stop, so a nested Unload returns at once.
  loaded_ = false;
  for (Timer* t : timers_) t->setInterval(0);
  app_->popShown(this);
}

std::uint64_t Form::surfaceHash() const {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (const Dot& d : dots_) {
    // Each dot adds 16 bytes, its four fields as little-endian 32-bit words, so the hash does not
    // depend on the host's byte order.
    std::int32_t words[4] = {d.x, d.y, d.colour, d.width};
    unsigned char bytes[16];
    for (int w = 0; w < 4; ++w) {
      auto u = static_cast<std::uint32_t>(words[w]);
      for (int b = 0; b < 4; ++b) bytes[w * 4 + b] = static_cast<unsigned char>(u >> (8 * b));
    }
    for (unsigned char b : bytes) {
      h ^= b;
      h *= 0x100000001b3ULL;
    }
  }
  return h;
}

Control* Form::find(const std::string& name, int index) const {
  // Name and index must both match; controls built without an index have -1, find's default.
  for (Control* c : controls_)
    if (c->name() == name && c->index() == index) return c;
  return nullptr;
}

void Form::deliverKey(Integer keyCode, Integer shift) {
  // With key preview the form sees every key first. Without it a form takes
  // keys only when no button of it could hold the focus.
  bool formGetsKeys = KeyPreview;
  if (!formGetsKeys) {
    formGetsKeys = true;
    for (Control* c : controls_)
      if (c->kind() == ControlKind::Button && c->shownOnScreen()) formGetsKeys = false;
  }
  if (formGetsKeys) KeyDown(keyCode, shift);
}

namespace {
// The control's box on the form, in twips (frames add their offsets).
void formBox(const Control& c, Single& left, Single& top) {
  left = c.Left;
  top = c.Top;
  for (Frame* f = c.container(); f != nullptr; f = f->container()) {
    left += f->Left;
    top += f->Top;
  }
}

Control* hit(const std::vector<Control*>& frontToBack, Single x, Single y) {
  for (Control* c : frontToBack) {
    if (!c->Visible) continue;
    Single left, top;
    formBox(*c, left, top);
    // The box is half-open: with Left 100 and Width 200, x 299 is inside and x 300 is not.
    bool inside = x >= left && x < left + c->Width && y >= top && y < top + c->Height;
    if (!inside) continue;
    if (c->kind() == ControlKind::Frame) {
      if (Control* inner = hit(static_cast<Frame*>(c)->drawOrder(), x, y)) return inner;
    }
    // A frame with no handler and no hit inside it is passed over, so controls behind it can still
    // be hit.
    if (c->onClick) return c;
  }
  return nullptr;
}
}  // namespace

void Form::clickAt(Single x, Single y) {
  if (Control* c = hit(drawOrder_, x, y)) {
    c->onClick();
    return;
  }
  Click();
}

const std::string& Form::clickTargetAt(Single x, Single y) const {
  const Control* c = hit(drawOrder_, x, y);
  return c != nullptr ? c->name() : name_;
}

bool Form::reaches(const std::string& name) const {
  if (app_->activeForm() != this) return false;
  if (name == name_) return true;
  for (const Control* c : controls_)
    if (c->name() == name) return c->shownOnScreen() && c->onClick;
  return false;
}

bool Form::clickNamed(const std::string& name) {
  if (!reaches(name)) return false;
  if (name == name_) {
    Click();
    return true;
  }
  for (Control* c : controls_) {
    if (c->name() != name) continue;
    // The same first match that reaches tested.
    c->onClick();
    break;
  }
  return true;
}

}  // namespace rt
