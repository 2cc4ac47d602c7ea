#include "recording/state_line.h"

#include <cstdint>
#include <string_view>

#include "runtime/dump/dump.h"
#include "runtime/dump/json.h"
#include "runtime/forms/form.h"

namespace recording {

std::string stateLine(const rt::App& app) {
  rt::Json j;
  j.beginObject();
  j.key("t").value(static_cast<std::int64_t>(app.now()));
  j.key("shown");
  if (const rt::Form* shown = app.activeForm())
    j.value(std::string_view(shown->name()));
  else
    j.null();
  j.key("intro");
  const rt::Form* intro = app.findForm("frmIntro");
  if (intro != nullptr && intro->loaded())
    rt::writeFormState(j, *intro);
  else
    j.null();
  j.key("battle");
  if (const rt::Form* battle = app.findForm("frmBattle"))
    rt::writeFormState(j, *battle);
  else
    j.null();
  j.endObject();
  return j.str();
}

}  // namespace recording
