/*
 * Registers each control with its form on construction, and treats it as shown only if it and
 * every enclosing frame are visible.
 */
#include "runtime/forms/control.h"

#include "runtime/forms/form.h"
#include "runtime/forms/frame.h"

namespace rt {

Control::Control(Form& form, ControlKind kind, std::string name, int index)
    : form_(&form), kind_(kind), name_(std::move(name)), index_(index) {
  form.addControl(*this);
}

bool Control::shownOnScreen() const {
  if (!Visible) return false;
  for (Frame* f = container_; f != nullptr; f = f->container())
    if (!f->Visible) return false;
  return true;
}

}  // namespace rt
