/*
 * Holds the control behaviour that has side effects. Construction registers each control with its
 * form, and a picture takes its size from its image. Auto-size labels refit after each caption,
 * font, font-size or width change. Each timer enrols with the app's scheduler and is withdrawn
 * when destroyed.
 */
#include "runtime/forms/controls.h"

#include <cmath>

#include "runtime/forms/app.h"
#include "runtime/forms/form.h"
#include "runtime/images/image.h"
#include "runtime/text/text.h"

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

void Picture::load(const Image* image) {
  picture = image;
  if (image) {
    // Pixels become twips here, and a null image leaves the old size.
    Width = static_cast<Single>(image->width * kTwipsPerPixel);
    Height = static_cast<Single>(image->height * kTwipsPerPixel);
  }
}

void Label::setCaption(std::string text) {
  caption_ = std::move(text);
  fit();
}

const Font& Label::font() const {
  if (font_) return *font_;
  // A label without its own font uses its frame's, and a label on the form falls back to a default
  // Font.
  if (container()) return container()->font;
  static const Font kDefault;
  return kDefault;
}

void Label::setFont(Font font) {
  font_ = std::move(font);
  fit();
}

void Label::setFontSize(Single points) {
  // Copying the label's current font keeps an inherited face, so only the size changes.
  Font f = font();
  f.size = points;
  font_ = f;
  fit();
}

void Label::setWidth(Single width) {
  Width = width;
  fit();
}

void Label::fit() {
  if (!AutoSize) return;
  // Boxes come in whole pixels.
  auto twips = [](double px) { return static_cast<Single>(std::ceil(px - 1e-9) * kTwipsPerPixel); };
  if (WordWrap) {
    // Word wrap keeps the width and wraps the text in it, so only the height changes.
    TextLayout layout = layoutText(font(), caption_, Width / kTwipsPerPixel);
    Height = twips(layout.heightPx());
  } else {
    TextLayout layout = layoutText(font(), caption_);
    Width = twips(layout.widthPx);
    Height = twips(layout.heightPx());
  }
}

void Frame::setDrawOrder(std::vector<Control*> frontToBack) {
  drawOrder_ = std::move(frontToBack);
  for (Control* c : drawOrder_) c->setContainer(this);
}

Timer::Timer(Form& form, std::string name, int index) : Control(form, ControlKind::Timer, std::move(name), index) {
  Visible = false;
  slot_ = form.app().scheduler().enrol(*this);
  form.addTimer(*this);
}

Timer::Timer(Form& form, std::string name, DesignInterval interval) : Timer(form, std::move(name)) {
  designInterval_ = interval.ms;
}

Timer::~Timer() { form().app().scheduler().withdraw(slot_); }

void Timer::setInterval(int interval) {
  // A negative interval clamps to 0, which cancels the timer.
  interval_ = interval < 0 ? 0 : interval;
  Scheduler& s = form().app().scheduler();
  if (interval_ > 0)
    s.schedule(*this, interval_);
  else
    s.cancel(*this);
}

}  // namespace rt
