/*
 * Keeps timers in reusable slots and their pending ticks in a min-heap, ordered by due time and
 * then by scheduling order. Rescheduling, cancelling or withdrawing bumps the slot's generation,
 * so older entries go stale and are dropped when they reach the top. advanceTo sets the clock to
 * each due entry, runs its handler and requeues repeating timers.
 */
#include "runtime/scheduler.h"

#include "runtime/controls.h"

namespace rt {

int Scheduler::enrol(Timer& timer) {
  if (!freeSlots_.empty()) {
    int slot = freeSlots_.back();
    freeSlots_.pop_back();
    timers_[static_cast<std::size_t>(slot)] = &timer;
    return slot;
  }
  timers_.push_back(&timer);
  generations_.push_back(0);
  return static_cast<int>(timers_.size() - 1);
}

void Scheduler::withdraw(int slot) {
  auto s = static_cast<std::size_t>(slot);
  // Bumping here makes every queued entry of this slot stale before enrol can hand the slot to
  // another timer.
  ++generations_[s];
  timers_[s] = nullptr;
  freeSlots_.push_back(slot);
}

void Scheduler::schedule(Timer& timer, std::int64_t interval) {
  auto s = static_cast<std::size_t>(timer.slot_);
  ++generations_[s];
  queue_.push({now_ + interval, nextOrder_++, timer.slot_, generations_[s]});
}

void Scheduler::cancel(Timer& timer) { ++generations_[static_cast<std::size_t>(timer.slot_)]; }

void Scheduler::dropStale() {
  while (!queue_.empty() && stale(queue_.top())) queue_.pop();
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
    auto s = static_cast<std::size_t>(e.slot);
    Timer& timer = *timers_[s];
    ++ticksRun_;
    if (timer.onTimer) timer.onTimer();
    // A timer that was not reassigned during its own tick (nor destroyed by
    // it) is due again one interval after this tick's due time, scheduled
    // now that its tick returned.
    if (generations_[s] == e.generation && timer.interval_ > 0) {
      // Due at 100 with interval 30, the next tick is due at 130, however late advanceTo ran.
      ++generations_[s];
      queue_.push({e.due + timer.interval_, nextOrder_++, e.slot, generations_[s]});
    }
  }
  if (time > now_) now_ = time;
}

}  // namespace rt
