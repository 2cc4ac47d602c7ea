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

  // (Re)starts `timer`: its next tick is due at now + interval. Any tick of
  // it still pending is dropped.
  void schedule(Timer& timer, std::int64_t interval);
  // Drops any pending tick of `timer`.
  void cancel(Timer& timer);

  // Runs every tick due at or before `time`, then sets the clock to `time`.
  void advanceTo(std::int64_t time);
  // The due time of the next pending tick, or -1 if none is pending.
  std::int64_t nextDue();
  // Ticks run so far (for benchmarks).
  std::uint64_t ticksRun() const { return ticksRun_; }

 private:
  struct Entry {
    std::int64_t due;
    std::uint64_t order;       // scheduling order, breaks ties of due time
    Timer* timer;
    std::uint64_t generation;  // stale once the timer was (re)assigned
    bool operator>(const Entry& o) const { return due != o.due ? due > o.due : order > o.order; }
  };
  void dropStale();

  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue_;
  std::int64_t now_ = 0;
  std::uint64_t nextOrder_ = 0;
  std::uint64_t ticksRun_ = 0;
};

}  // namespace rt
