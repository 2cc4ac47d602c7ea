#pragma once
// The timer scheduler: ticks run one at a time in order of due time, ties in
// the order they were scheduled. Only running timers have entries, so a tick
// costs the same however many timers stand stopped.
#include <cstdint>
#include <functional>
#include <queue>
#include <vector>

namespace rt {

class Timer;

class Scheduler {
 public:
  std::int64_t now() const { return now_; }

  // Every timer has a slot for its life; a slot's generation moves on with
  // every (re)assignment and when its timer goes, so queued entries of a
  // destroyed timer are recognised as stale without touching it.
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
  std::int64_t nextDue();
  // Entries queued, stale ones included (for soak checks: it must stay small).
  std::size_t queued() const { return queue_.size(); }
  // Ticks run so far (for benchmarks).
  std::uint64_t ticksRun() const { return ticksRun_; }

 private:
  struct Entry {
    std::int64_t due;
    std::uint64_t order;       // scheduling order, breaks ties of due time
    int slot;
    std::uint64_t generation;  // stale once the timer was (re)assigned or destroyed
    bool operator>(const Entry& o) const { return due != o.due ? due > o.due : order > o.order; }
  };
  void dropStale();
  bool stale(const Entry& e) const { return e.generation != generations_[static_cast<std::size_t>(e.slot)]; }

  std::vector<Timer*> timers_;              // by slot; nullptr once withdrawn
  std::vector<std::uint64_t> generations_;  // by slot
  std::vector<int> freeSlots_;

  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue_;
  std::int64_t now_ = 0;
  std::uint64_t nextOrder_ = 0;
  std::uint64_t ticksRun_ = 0;
};

}  // namespace rt
