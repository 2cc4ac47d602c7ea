#include "runtime/forms/scheduler.h"

#include "runtime/forms/timer.h"

namespace rt {

int Scheduler::enrol(Timer& timer) {
  if (!freeSlots_.empty()) {
    int slot = freeSlots_.back();
    freeSlots_.pop_back();
    slots_[static_cast<std::size_t>(slot)].timer = &timer;
    return slot;
  }
  slots_.push_back({&timer, kNotQueued, 0});
  return static_cast<int>(slots_.size() - 1);
}

void Scheduler::withdraw(int slot) {
  Slot& s = slots_[static_cast<std::size_t>(slot)];
  if (s.position != kNotQueued) remove(s.position);
  ++s.generation;
  s.timer = nullptr;
  freeSlots_.push_back(slot);
}

void Scheduler::schedule(Timer& timer, std::int64_t interval) {
  Slot& s = slots_[static_cast<std::size_t>(timer.slot_)];
  ++s.generation;
  const Entry e{now_ + interval, nextOrder_++, timer.slot_};
  if (s.position == kNotQueued) {
    push(e);
    return;
  }
  // Re-armed while pending: its one entry moves to the new due time.
  const auto at = static_cast<std::size_t>(s.position);
  if (e.before(heap_[at]))
    siftUp(at, e);
  else
    siftDown(at, e);
}

void Scheduler::cancel(Timer& timer) {
  Slot& s = slots_[static_cast<std::size_t>(timer.slot_)];
  ++s.generation;
  if (s.position != kNotQueued) remove(s.position);
}

void Scheduler::advanceTo(std::int64_t time) {
  while (!heap_.empty() && heap_.front().due <= time) {
    const Entry e = heap_.front();
    remove(0);
    now_ = e.due;
    // The handler may enrol timers (slots_ grows) or destroy this one, so
    // the slot is looked up again after it rather than held.
    const auto s = static_cast<std::size_t>(e.slot);
    Timer& timer = *slots_[s].timer;
    const std::uint64_t generation = slots_[s].generation;
    ++ticksRun_;
    if (timer.onTimer) timer.onTimer();
    // A timer that was not reassigned during its own tick (nor destroyed by
    // it) is due again one interval after this tick's due time, scheduled
    // now that its tick returned.
    if (slots_[s].generation == generation && timer.interval_ > 0)
      push({e.due + timer.interval_, nextOrder_++, e.slot});
  }
  if (time > now_) now_ = time;
}

void Scheduler::push(Entry e) {
  heap_.push_back(e);
  siftUp(heap_.size() - 1, e);
}

void Scheduler::remove(int position) {
  const auto at = static_cast<std::size_t>(position);
  slots_[static_cast<std::size_t>(heap_[at].slot)].position = kNotQueued;
  const Entry last = heap_.back();
  heap_.pop_back();
  if (at == heap_.size()) return;  // it was the last entry
  if (at > 0 && last.before(heap_[(at - 1) / 2]))
    siftUp(at, last);
  else
    siftDown(at, last);
}

void Scheduler::place(std::size_t position, const Entry& e) {
  heap_[position] = e;
  slots_[static_cast<std::size_t>(e.slot)].position = static_cast<int>(position);
}

void Scheduler::siftUp(std::size_t position, Entry e) {
  while (position > 0) {
    const std::size_t parent = (position - 1) / 2;
    if (!e.before(heap_[parent])) break;
    place(position, heap_[parent]);
    position = parent;
  }
  place(position, e);
}

void Scheduler::siftDown(std::size_t position, Entry e) {
  const std::size_t size = heap_.size();
  while (true) {
    std::size_t child = 2 * position + 1;
    if (child >= size) break;
    if (child + 1 < size && heap_[child + 1].before(heap_[child])) ++child;
    if (!heap_[child].before(e)) break;
    place(position, heap_[child]);
    position = child;
  }
  place(position, e);
}

}  // namespace rt
