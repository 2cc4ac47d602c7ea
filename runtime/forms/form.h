#pragma once
// A form: a window of the run time with its controls, its persistent drawing
// surface and its events. Game forms derive from it and override the events.
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

// The controls a form is laid out from, for every form's layout.
#include "runtime/forms/command_button.h"
#include "runtime/forms/control.h"
#include "runtime/forms/control_array.h"
#include "runtime/forms/frame.h"
#include "runtime/forms/label.h"
#include "runtime/forms/picture.h"
#include "runtime/forms/shape.h"
#include "runtime/forms/timer.h"
#include "runtime/values/values.h"

namespace rt {

class App;

// One PSet dot: position in twips as passed, stored colour, dot width.
struct Dot {
  std::int32_t x, y;
  Colour colour;
  std::int32_t width;
};

class Form {
 public:
  Form(App& app, std::string name);
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;
  virtual ~Form();

  App& app() const { return *app_; }
  const std::string& name() const { return name_; }

  // Events.
  virtual void Load() {}
  virtual void Activate() {}
  virtual void Click() {}
  virtual void KeyDown(Integer keyCode, Integer shift) { (void)keyCode, (void)shift; }

  // Loads the form if needed, shows it and activates it. A modal show then
  // waits, running every event and tick, until the form is unloaded.
  void Show(bool modal = false);
  void Unload();
  bool loaded() const { return loaded_; }

  Single Width = 0, Height = 0;  // twips
  // The form has no border, so its inside is its whole size.
  Single ScaleWidth() const { return Width; }
  Single ScaleHeight() const { return Height; }
  Single ScaleLeft() const { return 0; }

  bool KeyPreview = false;
  Colour BackColor = 0;

  // The persistent drawing surface: the dots since the last clear.
  Integer DrawWidth = 1;
  void Cls() { dots_.clear(); }
  void PSet(Single x, Single y, Colour colour) { dots_.push_back({wholeTwips(x), wholeTwips(y), colour, DrawWidth}); }
  // The same for whole-twip places (the star fields' 16-bit positions), which
  // need no rounding.
  void PSet(Integer x, Integer y, Colour colour) { dots_.push_back({x, y, colour, DrawWidth}); }
  // Room for n more dots, for a loop that plots many to fill in as PSet
  // would (whole-twip place, colour, DrawWidth) without a check per dot.
  Dot* appendDots(std::size_t n) {
    dots_.resize(dots_.size() + n);
    return dots_.data() + (dots_.size() - n);
  }
  const std::vector<Dot>& dots() const { return dots_; }
  std::uint64_t surfaceHash() const;  // FNV-1a over the dots, in order

  // The layout: every control in the order it was declared, and the form's
  // own controls front to back for drawing.
  const std::vector<Control*>& controls() const { return controls_; }
  const std::vector<Timer*>& timers() const { return timers_; }
  void setDrawOrder(std::vector<Control*> frontToBack) { drawOrder_ = std::move(frontToBack); }
  const std::vector<Control*>& drawOrder() const { return drawOrder_; }
  Control* find(const std::string& name, int index = -1) const;

  // Keys and clicks as the run time delivers them.
  void deliverKey(Integer keyCode, Integer shift = 0);
  // A click at a point in twips: the front-most shown control with a click
  // handler under it, else the form.
  void clickAt(Single x, Single y);
  // The name of what a click at that point reaches (the control's, else the
  // form's own), without clicking.
  const std::string& clickTargetAt(Single x, Single y) const;
  // A click on a named control (or the form's own name); nothing, and
  // false, when the target cannot be reached.
  bool clickNamed(const std::string& name);
  // Whether a click on that name would reach something: the form shown and
  // the control on screen with a click handler.
  bool reaches(const std::string& name) const;

 protected:
  // Call at the end of the derived constructor: schedules the timers with a
  // design interval, in the order the layout lists them. A form shown
  // without it is a programming error, reported by Show.
  void created();

 public:
  // A dot's coordinate as a whole twip: rounded down, held to the 32-bit range.
  static std::int32_t wholeTwips(Single v) {
    if (v >= -2147483648.0f && v < 2147483648.0f) {
      auto t = static_cast<std::int32_t>(v);  // toward zero, then down
      return static_cast<Single>(t) > v ? t - 1 : t;
    }
    return v > 0 ? INT32_MAX : INT32_MIN;  // also NaN
  }

 private:
  friend class Control;
  friend class Timer;
  void addControl(Control& control);
  void addTimer(Timer& timer) { timers_.push_back(&timer); }

  App* app_;
  std::string name_;
  bool loaded_ = false;
  bool created_ = false;
  std::vector<Control*> controls_;
  std::vector<Timer*> timers_;
  std::vector<Control*> drawOrder_;
  std::vector<Dot> dots_;
};

}  // namespace rt
