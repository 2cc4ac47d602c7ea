#pragma once
// The state of a form as the replay tool prints it: its variables (written by
// the form itself), every control by name, every timer's interval and the
// drawing surface.
#include "runtime/forms/form.h"
#include "runtime/dump/json.h"

namespace rt {

// A form that can list its variables for a dump.
class DumpsVariables {
 public:
  virtual ~DumpsVariables() = default;
  virtual void writeVariables(Json& json) const = 0;
};

// {"vars":{...},"controls":{...},"timers":{...},"surface":{...}}
void writeFormState(Json& json, const Form& form);
void writeControls(Json& json, const Form& form);
void writeSurface(Json& json, const Form& form);

}  // namespace rt
