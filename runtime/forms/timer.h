#pragma once
// A timer control: above 0 its Interval runs it, 0 stops it; each tick runs
// onTimer. The scheduler (scheduler.h) keeps the running ones in order.
#include <functional>
#include <string>

#include "runtime/forms/control.h"

namespace rt {

// The interval a timer is laid out with: it runs from its form's creation.
struct DesignInterval {
  int ms;
};

class Timer : public Control {
 public:
  Timer(Form& form, std::string name, int index = -1);
  Timer(Form& form, std::string name, DesignInterval interval);
  ~Timer() override;

  int Interval() const { return interval_; }
  // Non-zero (re)starts it, due at now + interval; 0 stops it.
  void setInterval(int interval);

  std::function<void()> onTimer;

  int designInterval() const { return designInterval_; }

 private:
  friend class Scheduler;
  int interval_ = 0;
  int designInterval_ = 0;
  int slot_ = -1;  // the scheduler's slot for this timer
};

}  // namespace rt
