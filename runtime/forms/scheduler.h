#pragma once
// The timer scheduler: ticks run one at a time in order of due time, ties in
// the order they were scheduled. The queue holds exactly one entry per
// running timer: re-arming a timer moves its entry instead of adding one, so
// a timer re-armed a million times at one instant still takes one entry, and
// a tick costs the same however many timers stand stopped.
#include <cstdint>
#include <vector>

namespace rt {

class Timer;

class Scheduler {
 public:
  std::int64_t now() const { return now_; }

  // Every timer has a slot for its life. A slot's generation moves on with
  // every (re)assignment and when its timer goes, so the end of a tick can
  // tell whether its timer was reassigned or destroyed during it.
  int enrol(Timer& timer);
  void withdraw(int slot);

  // (Re)starts `timer`: its next tick is due at now + interval. Any tick of
  // it still pending is dropped.
  void schedule(Timer& timer, std::int64_t interval);
  // Drops any pending tick of `timer`.
  void cancel(Timer& timer);

  // Runs every tick due at or before `time`, then sets the clock to `time`.
  void advanceTo(std::int64_t time);
  // The due time of the next pending tick, or -1 if none is pending.
  std::int64_t nextDue() const { return heap_.empty() ? -1 : heap_.front().due; }
  // Entries queued: one per running timer (outside a tick, exactly the
  // timers with a non-zero Interval).
  std::size_t queued() const { return heap_.size(); }
  // Ticks run so far (for benchmarks).
  std::uint64_t ticksRun() const { return ticksRun_; }

 private:
  struct Entry {
    std::int64_t due;
    std::uint64_t order;  // scheduling order, breaks ties of due time
    int slot;
    bool before(const Entry& o) const { return due != o.due ? due < o.due : order < o.order; }
  };
  static constexpr int kNotQueued = -1;

  struct Slot {
    Timer* timer = nullptr;       // nullptr once withdrawn
    int position = kNotQueued;    // index of its entry in heap_
    std::uint64_t generation = 0;
  };

  // A binary min-heap on (due, order) that keeps each slot's position.
  void push(Entry e);
  void remove(int position);
  void place(std::size_t position, const Entry& e);
  void siftUp(std::size_t position, Entry e);
  void siftDown(std::size_t position, Entry e);

  std::vector<Slot> slots_;
  std::vector<int> freeSlots_;
  std::vector<Entry> heap_;
  std::int64_t now_ = 0;
  std::uint64_t nextOrder_ = 0;
  std::uint64_t ticksRun_ = 0;
};

}  // namespace rt
