#include "runtime/scheduler.h"

#include "runtime/controls.h"

namespace rt {

void Scheduler::schedule(Timer& timer, std::int64_t interval) {
  ++timer.generation_;
  queue_.push({now_ + interval, nextOrder_++, &timer, timer.generation_});
}

void Scheduler::cancel(Timer& timer) { ++timer.generation_; }

void Scheduler::dropStale() {
  while (!queue_.empty() && queue_.top().generation != queue_.top().timer->generation_) queue_.pop();
}

std::int64_t Scheduler::nextDue() {
  dropStale();
  return queue_.empty() ? -1 : queue_.top().due;
}

void Scheduler::advanceTo(std::int64_t time) {
  while (true) {
    dropStale();
    if (queue_.empty() || queue_.top().due > time) break;
    Entry e = queue_.top();
    queue_.pop();
    now_ = e.due;
    Timer& timer = *e.timer;
    ++ticksRun_;
    if (timer.onTimer) timer.onTimer();
    // A timer that was not reassigned during its own tick is due again one
    // interval after this tick's due time; scheduled now that it returned.
    if (timer.generation_ == e.generation && timer.interval_ > 0) {
      ++timer.generation_;
      queue_.push({e.due + timer.interval_, nextOrder_++, &timer, timer.generation_});
    }
  }
  if (time > now_) now_ = time;
}

}  // namespace rt
