/*
 * Hands a key, a click on a named control or a click at a point to the active form; with no active
 * form, or for any other kind, nothing happens.
 */
#include "runtime/input/timed_input.h"

#include "runtime/forms/app.h"
#include "runtime/forms/form.h"

namespace rt {

void handToProgram(App& app, const TimedInput& input) {
  Form* form = app.activeForm();
  if (form == nullptr) return;
  switch (input.kind) {
    case TimedInput::Key:
      form->deliverKey(input.keyCode, input.shift);
      break;
    case TimedInput::Click:
      form->clickNamed(input.target);
      break;
    case TimedInput::ClickAt:
      form->clickAt(input.x, input.y);
      break;
    default:
      break;
  }
}

}  // namespace rt
