/*
 * Writes a form's state as one JSON object through Json, with vars, controls, timers and surface
 * always in that order. Controls and timers are grouped by runs of equal names. A control array
 * becomes one key holding an array, and a lone control becomes one key holding its object or
 * value. Timers appear only as intervals under timers, never among the controls.
 */
#include "runtime/dump/dump.h"

#include <cinttypes>
#include <cstdio>

#include "runtime/images/image.h"

namespace rt {
namespace {

// Every control starts with its geometry, and the keys after it depend on kind: Label writes
// colour and font size but no Visible, and Timer adds nothing.
void writeControl(Json& j, const Control& c) {
  j.beginObject();
  j.key("Left").value(c.Left).key("Top").value(c.Top).key("Width").value(c.Width).key("Height").value(c.Height);
  switch (c.kind()) {
    case ControlKind::Picture: {
      const auto& p = static_cast<const Picture&>(c);
      j.key("Visible").value(c.visibleValue());
      j.key("Picture").value(p.picture ? std::string_view(p.picture->identity) : std::string_view(""));
      break;
    }
    case ControlKind::Shape: {
      const auto& s = static_cast<const Shape&>(c);
      j.key("Visible").value(c.visibleValue());
      j.key("BorderStyle").value(s.BorderStyle).key("BorderWidth").value(s.BorderWidth);
      j.key("FillStyle").value(s.FillStyle);
      break;
    }
    case ControlKind::Label: {
      const auto& l = static_cast<const Label&>(c);
      j.key("ForeColor").value(static_cast<std::int64_t>(l.ForeColor)).key("FontSize").value(l.fontSize());
      break;
    }
    case ControlKind::Frame:
    case ControlKind::Button:
      j.key("Visible").value(c.visibleValue());
      break;
    case ControlKind::Timer:
      break;
  }
  j.endObject();
}

// Calls fn(name, first, last) for each run of controls sharing a name.
template <class T, class Fn>
void groups(const std::vector<T*>& list, Fn fn) {
  // k scans forward while names match, so only adjacent controls group. A run is an array when its
  // first member's index is 0 or more: names A,A,B with indices 0,1,-1 give an array run [0,2) and
  // a single run [2,3).
  for (std::size_t i = 0; i < list.size();) {
    std::size_t k = i + 1;
    while (k < list.size() && list[k]->name() == list[i]->name()) ++k;
    fn(list[i]->name(), i, k, list[i]->index() >= 0);
    i = k;
  }
}

}  // namespace

namespace {

void writeTimers(Json& j, const Form& form) {
  j.beginObject();
  const auto& timers = form.timers();
  groups(timers, [&](const std::string& name, std::size_t a, std::size_t b, bool isArray) {
    j.key(name);
    // A lone timer's interval is written bare, while an array's members go inside brackets.
    if (isArray) j.beginArray();
    for (std::size_t i = a; i < b; ++i) j.value(timers[i]->Interval());
    if (isArray) j.endArray();
  });
  j.endObject();
}

}  // namespace

void writeControls(Json& j, const Form& form) {
  j.beginObject();
  // The form itself is the first entry, keyed by its name, ahead of its controls.
  j.key(form.name()).beginObject();
  j.key("Width").value(form.Width).key("Height").value(form.Height);
  j.key("ScaleWidth").value(form.ScaleWidth()).key("ScaleHeight").value(form.ScaleHeight());
  j.endObject();
  // Timers are filtered out here since writeTimers dumps them separately.
  std::vector<Control*> drawn;
  for (Control* c : form.controls())
    if (c->kind() != ControlKind::Timer) drawn.push_back(c);
  groups(drawn, [&](const std::string& name, std::size_t a, std::size_t b, bool isArray) {
    j.key(name);
    if (isArray) j.beginArray();
    for (std::size_t i = a; i < b; ++i) writeControl(j, *drawn[i]);
    if (isArray) j.endArray();
  });
  j.endObject();
}


void writeSurface(Json& j, const Form& form) {
  char hash[24];
  // This writes sixteen zero-padded lowercase hex digits, and the buffer holds them plus the
  // terminator.
  std::snprintf(hash, sizeof hash, "%016" PRIx64, form.surfaceHash());
  j.beginObject();
  j.key("DrawWidth").value(form.DrawWidth);
  j.key("dots").value(static_cast<std::int64_t>(form.dots().size()));
  j.key("hash").value(std::string_view(hash));
  j.endObject();
}

void writeFormState(Json& j, const Form& form) {
  j.beginObject();
  j.key("vars");
  // A form that does not implement DumpsVariables still gets an empty object, so the vars key is
  // always present.
  if (const auto* v = dynamic_cast<const DumpsVariables*>(&form))
    v->writeVariables(j);
  else
    j.beginObject().endObject();
  j.key("controls");
  writeControls(j, form);
  j.key("timers");
  writeTimers(j, form);
  j.key("surface");
  writeSurface(j, form);
  j.endObject();
}

}  // namespace rt
