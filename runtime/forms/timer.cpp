/*
 * Connects a timer control to its application's scheduler. Construction hides the timer, takes a
 * scheduler slot that it keeps until destruction, and registers it with its form. Setting the
 * interval then schedules or cancels it.
 */
#include "runtime/forms/timer.h"

#include "runtime/forms/app.h"
#include "runtime/forms/form.h"

namespace rt {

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
  // A negative interval such as -5 is stored as 0, so it stops the timer just as 0 does.
  interval_ = interval < 0 ? 0 : interval;
  Scheduler& s = form().app().scheduler();
  if (interval_ > 0)
    s.schedule(*this, interval_);
  else
    s.cancel(*this);
}

}  // namespace rt
