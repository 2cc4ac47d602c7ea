/*
 * Builds the state line with the rt::Json writer: the clock, the shown form's name or null, then
 * one entry per name in names.stateForms.
 */
#include "recording/state_line.h"

#include <cstdint>
#include <string_view>

#include "runtime/dump/dump.h"
#include "runtime/dump/json.h"
#include "runtime/forms/form.h"

namespace recording {

std::string stateLine(const rt::App& app, const GameNames& names) {
  rt::Json j;
  j.beginObject();
  j.key("t").value(static_cast<std::int64_t>(app.now()));
  j.key("shown");
  if (const rt::Form* shown = app.activeForm())
    j.value(std::string_view(shown->name()));
  else
    j.null();
  for (const auto& [key, name] : names.stateForms) {
    j.key(key);
    const rt::Form* form = app.findForm(std::string(name));
    // A form that is absent or not loaded is written as null, so the line keeps every key.
    if (form != nullptr && form->loaded())
      rt::writeFormState(j, *form);
    else
      j.null();
  }
  j.endObject();
  return j.str();
}

}  // namespace recording
