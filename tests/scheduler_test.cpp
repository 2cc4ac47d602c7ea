// The timer rules: ties, re-arming, timers stopped, destroyed or started
// within a tick, and a random run against the plain model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/forms/form.h"
#include "tests/support/runtime_fixtures.h"

namespace {

using Log = std::vector<std::string>;

TEST(Scheduler, TiesRunInSchedulingOrderTickAfterTick) {
  rttest::TickLog t;
  rt::Timer& a = t.timer("a");
  rt::Timer& b = t.timer("b");
  rt::Timer& c = t.timer("c");
  c.setInterval(100);
  a.setInterval(100);
  t.advanceTo(50);
  b.setInterval(50);  // due at 100 too, but scheduled last
  t.advanceTo(200);
  EXPECT_EQ(t.log, (Log{"c@100", "a@100", "b@100", "b@150", "c@200", "a@200", "b@200"}));
}

TEST(Scheduler, NonZeroAssignmentRearmsEvenWithTheSameValue) {
  rttest::TickLog t;
  rt::Timer& a = t.timer("a");
  a.setInterval(100);
  t.advanceTo(60);
  a.setInterval(100);  // the tick due at 100 is dropped
  t.advanceTo(159);
  EXPECT_TRUE(t.log.empty());
  t.advanceTo(160);
  EXPECT_EQ(t.log, (Log{"a@160"}));
}

TEST(Scheduler, AssignmentDropsATickDueAtTheCurrentTime) {
  rttest::TickLog t;
  rt::Timer* a = nullptr;
  bool first = true;
  rt::Timer& b = t.timer("b", [&] {
    if (first) a->setInterval(100);  // a's tick due at this very time is dropped
    first = false;
  });
  a = &t.timer("a");
  b.setInterval(100);
  a->setInterval(100);  // due at 100 too, after b
  t.advanceTo(300);
  EXPECT_EQ(t.log, (Log{"b@100", "a@200", "b@200", "a@300", "b@300"}));
}

TEST(Scheduler, TimerThatStopsItselfTicksOnce) {
  rttest::TickLog t;
  rt::Timer* a = nullptr;
  a = &t.timer("a", [&] { a->setInterval(0); });
  a->setInterval(100);
  t.advanceTo(1000);
  EXPECT_EQ(t.log, (Log{"a@100"}));
  EXPECT_EQ(a->Interval(), 0);
  EXPECT_EQ(t.app.scheduler().nextDue(), -1);
}

TEST(Scheduler, TimerRearmedInItsOwnTickFollowsTheAssignmentOnly) {
  rttest::TickLog t;
  rt::Timer* a = nullptr;
  int ticks = 0;
  a = &t.timer("a", [&] {
    if (++ticks == 1) a->setInterval(30);  // counts from this tick's due time
  });
  a->setInterval(100);
  t.advanceTo(200);
  EXPECT_EQ(t.log, (Log{"a@100", "a@130", "a@160", "a@190"}));

  // Re-assigning the same value inside the tick still gives one tick per
  // interval, not a second entry.
  rttest::TickLog u;
  rt::Timer* b = nullptr;
  b = &u.timer("b", [&] { b->setInterval(100); });
  b->setInterval(100);
  u.advanceTo(300);
  EXPECT_EQ(u.log, (Log{"b@100", "b@200", "b@300"}));
}

TEST(Scheduler, TimerStartedInAnotherTickRunsFirstAtTheirCommonDueTime) {
  rttest::TickLog t;
  rt::Timer* b = nullptr;
  rt::Timer& a = t.timer("a", [&] {
    if (b->Interval() == 0) b->setInterval(100);
  });
  b = &t.timer("b");
  a.setInterval(100);
  t.advanceTo(300);
  // a is rescheduled when its tick returns, after b was started in it.
  EXPECT_EQ(t.log, (Log{"a@100", "b@200", "a@200", "b@300", "a@300"}));
}

TEST(Scheduler, ChainOfTicksAtTheSameDueTimesWithinOneAdvance) {
  rttest::TickLog t;
  rt::Timer *y = nullptr, *z = nullptr;
  rt::Timer& x = t.timer("x", [&] {
    if (y->Interval() == 0) y->setInterval(10);
  });
  y = &t.timer("y", [&] {
    if (z->Interval() == 0) z->setInterval(10);
  });
  z = &t.timer("z");
  x.setInterval(10);
  t.advanceTo(30);  // ticks scheduled during the advance run in it too
  EXPECT_EQ(t.log, (Log{"x@10", "y@20", "x@20", "z@30", "y@30", "x@30"}));
  EXPECT_EQ(t.now(), 30);
}

TEST(Scheduler, IntervalReadsTheLastValueAssigned) {
  rttest::TickLog t;
  rt::Timer& a = t.timer("a");
  EXPECT_EQ(a.Interval(), 0);
  a.setInterval(250);
  EXPECT_EQ(a.Interval(), 250);
  EXPECT_EQ(t.app.scheduler().nextDue(), 250);
  a.setInterval(0);
  EXPECT_EQ(a.Interval(), 0);
  EXPECT_EQ(t.app.scheduler().nextDue(), -1);
}

TEST(Scheduler, TheClockShowsTheDueTimeDuringATickAndTheTargetAfter) {
  rttest::TickLog t;
  std::int64_t seen = -1;
  rt::Timer& a = t.timer("a", [&] { seen = t.now(); });
  a.setInterval(70);
  t.advanceTo(100);
  EXPECT_EQ(seen, 70);
  EXPECT_EQ(t.now(), 100);
}

TEST(Scheduler, DestroyedTimerWithAPendingTickNeverTicks) {
  rttest::TickLog t;
  int ticks = 0;
  {
    rt::Form doomedForm(t.app, "frmDoomed");
    rt::Timer doomed(doomedForm, "tmrDoomed");
    doomed.onTimer = [&] { ++ticks; };
    doomed.setInterval(10);
  }
  rt::Timer& after = t.timer("after");  // may reuse what the destroyed one held
  after.setInterval(20);
  t.advanceTo(100);
  EXPECT_EQ(ticks, 0);
  EXPECT_EQ(t.log.size(), 5u);
}

TEST(Scheduler, TimerDestroyedDuringItsOwnTickIsNeverRescheduled) {
  struct Scene {
    rttest::TickLog t;
    std::unique_ptr<rt::Form> form;
    std::unique_ptr<rt::Timer> doomed, heir;
    int doomedTicks = 0;
  } scene;
  scene.form = std::make_unique<rt::Form>(scene.t.app, "frmDoomed");
  scene.doomed = std::make_unique<rt::Timer>(*scene.form, "tmrDoomed");
  scene.doomed->onTimer = [&scene] {
    Scene& s = scene;  // the handler goes with its timer: nothing of it is used after
    ++s.doomedTicks;
    s.doomed.reset();
    // The new timer may take the slot the doomed one held: it keeps only
    // its own tick, not the doomed timer's rescheduling.
    s.heir = std::make_unique<rt::Timer>(*s.form, "tmrHeir");
    s.heir->onTimer = [&s] { s.t.log.push_back("heir@" + std::to_string(s.t.now())); };
    s.heir->setInterval(25);
  };
  rttest::TickLog& t = scene.t;
  rt::Timer& other = t.timer("other");
  scene.doomed->setInterval(10);
  other.setInterval(10);  // due at the same time, after it
  t.advanceTo(60);
  EXPECT_EQ(scene.doomedTicks, 1);
  EXPECT_EQ(t.log, (Log{"other@10", "other@20", "other@30", "heir@35", "other@40", "other@50", "heir@60", "other@60"}));
  EXPECT_EQ(t.app.scheduler().queued(), 2u);
  scene.heir.reset();
  EXPECT_EQ(t.app.scheduler().queued(), 1u);
}

// However often timers are re-armed before time moves, the queue holds one
// entry per running timer: a held key re-arms its timer with every repeat.
TEST(Scheduler, RearmingAMillionTimesAtOneInstantKeepsOneEntryPerTimer) {
  rttest::TickLog t;
  rt::Timer& a = t.timer("a");
  rt::Timer& b = t.timer("b");
  rt::Timer& idle = t.timer("idle");
  b.setInterval(15);
  for (int i = 0; i < 1'000'000; ++i) {
    a.setInterval(i % 2 == 0 ? 30 : 10);  // later and earlier than b by turns
    ASSERT_LE(t.app.scheduler().queued(), 2u) << "after " << i + 1 << " re-arms";
  }
  idle.setInterval(0);
  EXPECT_EQ(t.app.scheduler().queued(), 2u);
  t.advanceTo(30);
  EXPECT_EQ(t.log, (Log{"a@10", "b@15", "a@20", "b@30", "a@30"}));
  a.setInterval(0);
  b.setInterval(0);
  EXPECT_EQ(t.app.scheduler().queued(), 0u);
  EXPECT_EQ(t.app.scheduler().nextDue(), -1);
}

// The order rules on a random walk of assignments, inside ticks and out,
// against a plain model: the running timers in a list, the earliest
// (due, scheduling order) first.
TEST(Scheduler, RandomAssignmentsTickAsThePlainModelSays) {
  constexpr int kTimers = 7;
  struct Rng {
    std::uint64_t state;
    int below(int n) {
      state = state * 6364136223846793005ULL + 1442695040888963407ULL;
      return static_cast<int>((state >> 33) % static_cast<std::uint64_t>(n));
    }
  };
  // What a tick does: now and then (re)assign some timer, itself included.
  using Assign = std::function<void(int timer, int interval)>;
  auto act = [](Rng& rng, const Assign& assign) {
    if (rng.below(3) == 0) assign(rng.below(kTimers), rng.below(4) == 0 ? 0 : 1 + rng.below(40));
  };

  struct Model {
    struct Entry {
      bool running = false;
      std::int64_t due = 0;
      std::uint64_t order = 0, generation = 0;
      int interval = 0;
    };
    Entry timers[kTimers];
    std::int64_t now = 0;
    std::uint64_t nextOrder = 0;
    Log log;
    Rng rng{99};
    void assign(int i, int interval) {
      Entry& e = timers[i];
      e.interval = interval;
      ++e.generation;
      e.running = interval > 0;
      if (e.running) e.due = now + interval, e.order = nextOrder++;
    }
    void advanceTo(std::int64_t time, const std::function<void(Rng&, const Assign&)>& tickAct) {
      while (true) {
        int next = -1;
        for (int i = 0; i < kTimers; ++i) {
          const Entry& e = timers[i];
          if (e.running && e.due <= time &&
              (next < 0 || e.due < timers[next].due || (e.due == timers[next].due && e.order < timers[next].order)))
            next = i;
        }
        if (next < 0) break;
        Entry& e = timers[next];
        e.running = false;
        now = e.due;
        log.push_back(std::to_string(next) + "@" + std::to_string(now));
        const std::uint64_t generation = e.generation;
        tickAct(rng, [this](int i, int v) { assign(i, v); });
        if (e.generation == generation && e.interval > 0) e.running = true, e.due = now + e.interval, e.order = nextOrder++;
      }
      now = std::max(now, time);
    }
    std::size_t running() const {
      std::size_t n = 0;
      for (const Entry& e : timers) n += e.running ? 1 : 0;
      return n;
    }
  } model;

  rttest::TickLog t;
  Rng tickRng{99};
  std::vector<rt::Timer*> timers;
  const Assign assign = [&](int i, int v) { timers[static_cast<std::size_t>(i)]->setInterval(v); };
  for (int i = 0; i < kTimers; ++i)
    timers.push_back(&t.timer(std::to_string(i), [&] { act(tickRng, assign); }));

  Rng script{7};
  for (int step = 0; step < 4000; ++step) {
    if (script.below(2) == 0) {
      const int i = script.below(kTimers), v = script.below(5) == 0 ? 0 : 1 + script.below(40);
      assign(i, v);
      model.assign(i, v);
    } else {
      const std::int64_t to = t.now() + script.below(30);
      t.advanceTo(to);
      model.advanceTo(to, act);
    }
    ASSERT_EQ(t.app.scheduler().queued(), model.running()) << "step " << step;
    ASSERT_EQ(t.now(), model.now) << "step " << step;
  }
  ASSERT_GT(model.log.size(), 3000u);
  EXPECT_EQ(t.log, model.log);
}

}  // namespace
