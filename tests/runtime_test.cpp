// The form run time: the timer rules, the real clock's stall guard, Rnd,
// values and colours, picture identity, click and key routing, the logical
// display, the headless session, the fonts by role and the auto-size label.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/forms/app.h"
#include "runtime/forms/display.h"
#include "runtime/dump/dump.h"
#include "runtime/forms/form.h"
#include "runtime/forms/key_codes.h"
#include "tests/support/headless_session.h"
#include "runtime/images/image.h"
#include "runtime/dump/json.h"
#include "runtime/values/random.h"
#include "runtime/input/real_clock.h"
#include "runtime/text/text.h"
#include "runtime/values/values.h"
#include "tests/support/runtime_fixtures.h"

namespace {

using rttest::px;
using Log = std::vector<std::string>;

// ---- The timer rules -------------------------------------------------------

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

// ---- The real clock's stall guard ----------------------------------------

constexpr std::int64_t kMs = 1'000'000;
constexpr std::int64_t kStart = 987'654'321'000;  // readings have any origin

TEST(RealClock, FollowsTheMonotonicClockWithoutDrift) {
  rt::RealClock clock(kStart);
  std::int64_t last = 0;
  for (std::int64_t frame = 1; frame <= 600; ++frame) {  // ten seconds at 60 frames a second
    std::int64_t t = clock.frame(kStart + frame * 16'666'667);
    EXPECT_LE(t - last, 17);
    last = t;
  }
  EXPECT_EQ(last, 10'000);
  EXPECT_EQ(clock.skippedMs(), 0);
  EXPECT_EQ(clock.frame(kStart + 10'000 * kMs - 1), 10'000) << "never runs backwards";
}

TEST(RealClock, AStallMovesTheClockAt250MsAndItGoesOnFromThere) {
  rt::RealClock clock(kStart);
  EXPECT_EQ(clock.frame(kStart + 100 * kMs), 100);
  EXPECT_EQ(clock.frame(kStart + 5'100 * kMs), 350);  // a five second stall
  EXPECT_EQ(clock.skippedMs(), 4'750);
  EXPECT_EQ(clock.frame(kStart + 5'116 * kMs), 366);  // the missed time is gone for good
  EXPECT_EQ(clock.readingFor(400), kStart + 5'150 * kMs);
  EXPECT_EQ(clock.frame(clock.readingFor(400)), 400);
  // Two slow frames in a row: each moves at most 250 ms.
  EXPECT_EQ(clock.frame(kStart + 5'700 * kMs), 650);
  EXPECT_EQ(clock.frame(kStart + 6'300 * kMs), 900);
}

TEST(RealClock, TimeTheProgramStoodStillDoesNotPass) {
  rt::RealClock clock(kStart);
  EXPECT_EQ(clock.frame(kStart + 100 * kMs), 100);
  clock.standStill(kStart + 60'100 * kMs);  // a minute hidden
  EXPECT_EQ(clock.frame(kStart + 60'100 * kMs), 100);
  EXPECT_EQ(clock.frame(kStart + 60'116 * kMs), 116);  // and on from there, at the real pace
  EXPECT_EQ(clock.readingFor(200), kStart + 60'200 * kMs);
  // Standing still again before a frame, or at a reading already past, moves nothing back.
  clock.standStill(kStart + 60'116 * kMs);
  clock.standStill(kStart + 30'000 * kMs);
  EXPECT_EQ(clock.frame(kStart + 60'132 * kMs), 132);
}

TEST(RealClock, InputDuringAStallLandsInsideTheFrame) {
  rt::RealClock clock(kStart);
  clock.frame(kStart + 100 * kMs);
  clock.frame(kStart + 5'100 * kMs);  // now 350
  EXPECT_EQ(clock.at(kStart + 50 * kMs), 100);     // before the previous frame: at it
  EXPECT_EQ(clock.at(kStart + 200 * kMs), 200);    // early in the stall: where it came
  EXPECT_EQ(clock.at(kStart + 4'000 * kMs), 350);  // late in the stall: at this frame
  clock.frame(kStart + 5'116 * kMs);
  EXPECT_EQ(clock.at(kStart + 5'110 * kMs), 360);  // after it: on the moved-on clock
}

// ---- Rnd, values and colours ---------------------------------------------

TEST(Random, MatchesTheTestVector) {
  rt::Random r;
  const std::uint32_t expected[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e};
  for (std::uint32_t e : expected) EXPECT_EQ(r.next(), e);

  rt::App app(800, 600);  // the program's one sequence starts the same way
  EXPECT_FLOAT_EQ(app.Rnd(), 0.63031018f);
  EXPECT_FLOAT_EQ(app.Rnd(), 0.48156667f);
}

TEST(Values, NearestRoundsHalvesToEvenAndStoresSixteenBits) {
  struct Case {
    double value;
    rt::Integer expected;
  };
  const Case cases[] = {
      {0.5, 0},      {1.5, 2},          {2.5, 2},           {-0.5, 0},        {-1.5, -2},
      {2.4999, 2},   {-2.5001, -3},     {32767.0, 32767},   {32767.5, -32768},  // 32768 wraps
      {65537.0, 1},  {-32769.0, 32767}, {-32768.0, -32768},
      {18446744073709555712.0, 4096},  // 2^64 + 4096: far past 64 bits, still its low 16 bits
      {-18446744073709555712.0, -4096},
  };
  for (const Case& c : cases) EXPECT_EQ(rt::nearest(c.value), c.expected) << c.value;
}

TEST(Values, ColourClampsEachComponent) {
  struct Case {
    int r, g, b;
    rt::Colour expected;
  };
  const Case cases[] = {
      {1, 2, 3, 1 + 256 * 2 + 65536 * 3},
      {256, 0, 0, 255},
      {0, 256, 0, 255 * 256},
      {0, 0, 300, 255 * 65536},
      {-1, -40, -32768, 0},
      {255, 255, 255, 0xFFFFFF},
  };
  for (const Case& c : cases) EXPECT_EQ(rt::RGB(c.r, c.g, c.b), c.expected) << c.r << "," << c.g << "," << c.b;
}

// ---- Picture identity ------------------------------------------------------

// A 2 x 1 GIF: one red and one transparent pixel.
const unsigned char kTinyGif[] = {
    'G', 'I', 'F', '8', '9', 'a', 2, 0, 1, 0, 0x80, 0, 0,  // screen 2 x 1, two colours
    0xFF, 0x00, 0x00, 0x00, 0x00, 0x00,                    // red, black
    0x21, 0xF9, 4, 0x01, 0, 0, 1, 0,                       // colour 1 is transparent
    0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0,                       // one 2 x 1 image
    2, 2, 0x44, 0x0A, 0,                                   // codes: clear, 0, 1, end
    0x3B,
};

TEST(Pictures, AssignmentSharesAPictureAndLoadingGivesItsOwn) {
  rt::App app(800, 600);
  rt::Form form(app, "frmPics");
  rt::Picture imgA(form, "imgA"), imgB(form, "imgB"), imgShow(form, "imgShow");
  rt::Image a = rt::decodeGif(kTinyGif, "imgA");
  rt::Image b = rt::decodeGif(kTinyGif, "imgB");  // the same bytes, loaded for another control
  imgA.load(&a);
  imgB.load(&b);
  EXPECT_EQ(imgA.Width, px(2));
  EXPECT_EQ(imgA.Height, px(1));
  EXPECT_EQ(a.pixels, (std::vector<std::uint32_t>{0xFFFF0000u, 0u}));
  EXPECT_NE(imgA.picture, imgB.picture);

  imgShow.picture = imgA.picture;
  EXPECT_EQ(imgShow.picture, imgA.picture);
  EXPECT_NE(imgShow.picture, imgB.picture);
  EXPECT_EQ(imgShow.picture->identity, "imgA");
  imgShow.picture = imgB.picture;  // a display keeps the identity of the last one assigned
  EXPECT_EQ(imgShow.picture->identity, "imgB");

  rt::Json json;
  rt::writeControls(json, form);
  EXPECT_NE(json.str().find(R"("imgShow":{"Left":0,"Top":0,"Width":0,"Height":0,"Visible":-1,"Picture":"imgB"})"),
            std::string::npos)
      << json.str();
}

TEST(Pictures, DamagedBytesAreRefused) {
  const unsigned char notGif[] = {'P', 'N', 'G', 0, 1, 2};
  EXPECT_THROW(rt::decodeGif(notGif, "imgBad"), std::runtime_error);
  const std::span<const unsigned char> cut(kTinyGif, sizeof kTinyGif - 8);
  EXPECT_THROW(rt::decodeGif(cut, "imgCut"), std::runtime_error);
}

// ---- Click and key routing -------------------------------------------------

struct ClickCase {
  const char* what;
  double x, y;  // pixels on the form
  bool frontVisible, frameVisible;
  const char* expected;
};

TEST(Clicks, GoToTheFrontMostShownControlWithAHandler) {
  const ClickCase cases[] = {
      {"a button over everything", 105, 105, true, true, "cmdFront"},
      {"a label without a handler lets it through", 95, 95, true, true, "shpBack"},
      {"a button inside the frame", 65, 65, true, true, "cmdInside"},
      {"a shape in the frame without a handler", 160, 210, true, true, "shpBack"},
      {"the shape behind", 280, 280, true, true, "shpBack"},
      {"no control: the form", 350, 350, true, true, "frmClicks"},
      {"a hidden button", 105, 105, false, true, "shpBack"},
      {"a button inside a hidden frame", 65, 65, true, false, "shpBack"},
      {"a frame's edge, past its controls", 240, 240, true, true, "shpBack"},
  };
  for (const ClickCase& c : cases) {
    rt::App app(400, 400);
    rttest::ClickForm form(app);
    form.cmdFront.Visible = c.frontVisible;
    form.fraBox.Visible = c.frameVisible;
    form.clickAt(px(c.x), px(c.y));
    EXPECT_EQ(form.clicks, (Log{c.expected})) << c.what;
  }
}

TEST(Clicks, ByNameReachOnlyShownControlsOfTheShownForm) {
  rt::App app(400, 400);
  rttest::ClickForm form(app);
  form.clickNamed("cmdInside");  // the form is not shown yet
  EXPECT_TRUE(form.clicks.empty());

  form.Show();
  form.fraBox.Visible = false;
  form.clickNamed("cmdInside");
  EXPECT_TRUE(form.clicks.empty()) << "inside a hidden frame";
  EXPECT_EQ(form.cmdInside.visibleValue(), rt::True) << "it keeps its own Visible";

  form.fraBox.Visible = true;
  form.clickNamed("cmdInside");
  form.clickNamed("lblPlain");  // no handler: nothing
  form.clickNamed("frmClicks");
  EXPECT_EQ(form.clicks, (Log{"cmdInside", "frmClicks"}));
}

TEST(Keys, TheFormSeesKeysWithKeyPreviewOrWhenNoButtonCanTakeThem) {
  struct Case {
    bool keyPreview, frontVisible, frameVisible, formSees;
  };
  const Case cases[] = {
      {true, true, true, true},
      {false, true, true, false},    // a shown button takes them
      {false, false, true, false},   // the button in the frame still can
      {false, false, false, true},   // no button shown
      {true, false, false, true},
  };
  for (const Case& c : cases) {
    rt::App app(400, 400);
    rttest::ClickForm form(app);
    form.KeyPreview = c.keyPreview;
    form.cmdFront.Visible = c.frontVisible;
    form.fraBox.Visible = c.frameVisible;
    form.deliverKey(rt::keys::kUp);
    EXPECT_EQ(form.keys, c.formSees ? std::vector<int>{rt::keys::kUp} : std::vector<int>{})
        << "preview " << c.keyPreview << ", front " << c.frontVisible << ", frame " << c.frameVisible;
  }
}

// ---- The logical display ---------------------------------------------------

TEST(Display, ScaleAndLogicalSizeForAScreen) {
  struct Case {
    int p, q;
    int width, height;  // the logical display
    rt::Rect dest;      // where it is shown
    double scale;
    int enlarge;        // the whole enlargement of sharp scaling
  };
  const Case cases[] = {
      // 540 lines on the short side: every 16:9 screen shows the same battle.
      {1920, 1080, 960, 540, {0, 0, 1920, 1080}, 2, 2},
      {1366, 768, 960, 540, {0, 0, 1365, 768}, 768 / 540.0, 2},
      {1440, 900, 864, 540, {0, 0, 1440, 900}, 900 / 540.0, 2},
      {2560, 1440, 960, 540, {0, 0, 2560, 1440}, 1440 / 540.0, 3},
      {3840, 2160, 960, 540, {0, 0, 3840, 2160}, 4, 4},
      {1080, 1920, 540, 960, {0, 0, 1080, 1920}, 2, 2},  // a monitor turned to portrait
      {1024, 500, 1105, 540, {0, 0, 1023, 500}, 500 / 540.0, 1},  // shrunk a little
      {2881, 1621, 959, 540, {1, 0, 2878, 1621}, 1621 / 540.0, 4},  // the odd pixels left black
      // The width capped, centred at the scale of the short side.
      {5120, 1080, 2184, 540, {376, 0, 4368, 1080}, 2, 2},
      {20000, 100, 2184, 540, {9798, 0, 404, 100}, 100 / 540.0, 1},
      // Even a screen of one pixel gives the game its lines (within the floor and the caps).
      {1, 1, 540, 540, {0, 0, 1, 1}, 1 / 540.0, 1},
  };
  for (const Case& c : cases) {
    const rt::DisplayLayout d = rt::layoutForScreen(c.p, c.q);
    const std::string where = std::to_string(c.p) + "x" + std::to_string(c.q);
    EXPECT_EQ(d.width, c.width) << where;
    EXPECT_EQ(d.height, c.height) << where;
    EXPECT_EQ(d.placement.dest, c.dest) << where;
    EXPECT_NEAR(d.placement.scale, c.scale, 1e-9) << where;
    EXPECT_EQ(d.placement.enlarge, c.enlarge) << where;
    EXPECT_EQ(d.placement.whole(), c.scale == c.enlarge) << where;
  }
  // The caps keep every position of the game inside 16 bits.
  EXPECT_LE(15 * rt::kMaxLogicalWidth + 1, 32767);
  EXPECT_LE(15 * rt::kMaxLogicalHeight + 121, 32767);
}

TEST(Display, AProgramNeedingMoreThanTheLinesGetsMoreOnTheShortSide) {
  // A design size the lines already give changes nothing.
  EXPECT_EQ(rt::layoutForScreen(1024, 500, {540, 400}), rt::layoutForScreen(1024, 500));
  EXPECT_EQ(rt::layoutForScreen(1080, 1920, {540, 400}), rt::layoutForScreen(1080, 1920));
  // More than 540 wide on a portrait screen: the lines grow, the shape stays.
  const rt::DisplayLayout tall = rt::layoutForScreen(1080, 1920, {720, 400});
  EXPECT_EQ(tall.width, 720);
  EXPECT_EQ(tall.height, 1280);
  EXPECT_EQ(tall.placement.dest, (rt::Rect{0, 0, 1080, 1920}));
  const rt::DisplayLayout wide = rt::layoutForScreen(1920, 1080, {1200, 600});
  EXPECT_EQ(wide.width, 1200);
  EXPECT_EQ(wide.height, 675);
}

TEST(Display, AWindowShowsTheSameFrameAtTheLargestScaleThatFits) {
  struct Case {
    int ow, oh;
    rt::Rect dest;
    int enlarge;
    bool whole;
  };
  const Case cases[] = {
      {960, 540, {0, 0, 960, 540}, 1, true},
      {1920, 1200, {0, 60, 1920, 1080}, 2, true},
      {1000, 700, {0, 69, 1000, 562}, 2, false},  // a little over 1: sharp, not blurred
      {2000, 1200, {0, 37, 2000, 1125}, 3, false},
      {480, 400, {0, 65, 480, 270}, 1, false},  // smaller than the frame: shrunk, proportions kept
      {960, 100, {391, 0, 177, 100}, 1, false},
  };
  for (const Case& c : cases) {
    const rt::Placement p = rt::placeFrame(c.ow, c.oh, 960, 540);
    EXPECT_EQ(p.dest, c.dest) << c.ow << "x" << c.oh;
    EXPECT_EQ(p.enlarge, c.enlarge) << c.ow << "x" << c.oh;
    EXPECT_EQ(p.whole(), c.whole) << c.ow << "x" << c.oh;
  }
}

// ---- The headless session --------------------------------------------------

TEST(Headless, ModalShowWaitsWithTicksRunningUntilTheFormIsUnloaded) {
  Log log;
  int outerTicks = 0;
  testsupport::HeadlessSession s(800, 600, [&](rt::App& app) {
    rttest::EventForm outer(app, "frmOuter", log);
    rttest::EventForm inner(app, "frmInner", log);
    rt::Timer tmrOuter(outer, "tmrOuter");
    tmrOuter.onTimer = [&] { ++outerTicks; };
    tmrOuter.setInterval(100);
    outer.onLoad = [&] {
      inner.Show(true);
      log.push_back("frmOuter Load goes on at " + std::to_string(app.now()));
    };
    inner.onClick = [&] { inner.Unload(); };
    outer.Show();
    app.runUntil([] { return false; });
  });
  EXPECT_EQ(log, (Log{"frmOuter Load", "frmInner Load", "frmInner Activate"}));
  s.wait(250);
  EXPECT_EQ(outerTicks, 2) << "ticks run during the modal wait";
  s.click("frmOuter");  // not the shown form
  EXPECT_EQ(log.size(), 3u);
  s.click("frmInner");
  EXPECT_EQ(log, (Log{"frmOuter Load", "frmInner Load", "frmInner Activate", "frmInner Click",
                      "frmOuter Load goes on at 250", "frmOuter Activate"}));
  EXPECT_EQ(s.app().activeForm()->name(), "frmOuter");
  EXPECT_FALSE(s.finished());
}

TEST(Headless, EndStopsTheProgramAtOnce) {
  Log log;
  int ticks = 0;
  testsupport::HeadlessSession s(800, 600, [&](rt::App& app) {
    rttest::EventForm form(app, "frmEnd", log);
    rt::Timer tmr(form, "tmrTick");
    tmr.onTimer = [&] { ++ticks; };
    tmr.setInterval(10);
    form.onClick = [&] {
      app.End();
      log.push_back("after End");  // never reached
    };
    form.Show();
    app.runUntil([] { return false; });
  });
  s.wait(30);
  s.click("frmEnd");
  EXPECT_TRUE(s.ended());
  EXPECT_TRUE(s.finished());
  EXPECT_TRUE(s.app().ended());
  s.wait(100);  // nothing runs any more
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(log.back(), "frmEnd Click");
}

TEST(Headless, AFormShownBeforeItsConstructorFinishedIsReportedByName) {
  // A form whose constructor forgot created() would never start its timers.
  EXPECT_THROW(
      {
        try {
          testsupport::HeadlessSession s(800, 600, [](rt::App& app) {
            rt::Form unfinished(app, "frmUnfinished");
            unfinished.Show();
          });
        } catch (const std::logic_error& e) {
          EXPECT_NE(std::string(e.what()).find("frmUnfinished"), std::string::npos) << e.what();
          throw;
        }
      },
      std::logic_error);
}

TEST(Headless, AModalShowWithNoBackendIsAnErrorNotAWaitThatEndsAtOnce) {
  Log log;
  rt::App app(800, 600);
  rttest::EventForm form(app, "frmModal", log);
  EXPECT_THROW(form.Show(true), std::logic_error);
}

TEST(Dump, TheSurfaceHashesTheDotsAsFourLittleEndianWords) {
  rt::App app(800, 600);
  rt::Form form(app, "frmDots");
  rt::Json empty;
  rt::writeSurface(empty, form);
  EXPECT_EQ(empty.str(), R"({"DrawWidth":1,"dots":0,"hash":"cbf29ce484222325"})") << "FNV-1a's offset basis";
  form.DrawWidth = 2;
  form.PSet(-15.0f, 30.0f, rt::RGB(1, 2, 3));
  rt::Json json;
  rt::writeSurface(json, form);
  // FNV-1a over x = -15, y = 30, colour 0x030201 and DrawWidth 2, each as a
  // little-endian int32: F1 FF FF FF 1E 00 00 00 01 02 03 00 02 00 00 00.
  EXPECT_EQ(json.str(), R"({"DrawWidth":2,"dots":1,"hash":"5fa6c79a80e02957"})");
}

// ---- The auto-size label ----------------------------------------------------

// ---- The fonts by role ---------------------------------------------------

// FreeType's own description of the face, to compare with the role's.
std::string faceName(const rt::Font& font) {
  const FT_Face face = rt::fontFace(font).face;
  return std::string(face->family_name) + " " + face->style_name;
}

TEST(Fonts, EachRoleIsDrawnWithItsOwnFaceAndAnUnknownNameWithThePlainSans) {
  struct Case {
    rt::Font font;
    const char* face;
  };
  const Case cases[] = {
      {{"Sans Serif", 8.25f, false}, "Korvanth Sans Regular"},
      {{"Sans Serif", 9.75f, true}, "Korvanth Sans Bold"},
      {{"Arial", 12, false}, "Korvanth Sans Regular"},
      {{"Arial", 14, true}, "Korvanth Sans Bold"},
      {{"Impact", 40, false}, "DejaVu Sans Condensed Bold"},
      {{"Impact", 40, true}, "DejaVu Sans Condensed Bold"},
      {{"Courier New", 10, false}, "Korvanth Sans Regular"},
      {{"Tahoma", 10, true}, "Korvanth Sans Bold"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(faceName(c.font), c.face) << c.font.name << (c.font.bold ? " bold" : "");
}

TEST(Labels, AutoSizeWithoutWordWrapAlwaysFitsTheText) {
  rt::App app(800, 600);
  rt::Form form(app, "frmLabels");
  rt::Label label(form, "lblTitle");
  label.AutoSize = true;
  label.setCaption("Korvanth");
  const rt::Single width = label.Width, height = label.Height;
  EXPECT_GT(width, 0);
  EXPECT_EQ(std::fmod(width, 15.0f), 0) << "whole pixels";
  label.setWidth(width * 3);
  EXPECT_EQ(label.Width, width);
  label.setWidth(px(1));
  EXPECT_EQ(label.Width, width);
  EXPECT_EQ(label.Height, height);

  rt::Label fixed(form, "lblFixed");  // not auto-sized: keeps its box
  fixed.setWidth(px(7));
  fixed.setCaption("Korvanth");
  EXPECT_EQ(fixed.Width, px(7));
}

TEST(Labels, AutoSizeWithWordWrapKeepsTheWidthAndGrowsDown) {
  rt::App app(800, 600);
  rt::Form form(app, "frmLabels");
  rt::Label oneLine(form, "lblOne");
  oneLine.AutoSize = true;
  oneLine.setCaption("one");
  rt::Label label(form, "lblStory");
  label.AutoSize = true;
  label.WordWrap = true;
  label.setWidth(px(60));
  label.setCaption("one two three four five six seven");
  EXPECT_EQ(label.Width, px(60));
  const rt::Single lines = label.Height / oneLine.Height;
  EXPECT_GE(lines, 3.5f);
  label.setWidth(px(2000));
  EXPECT_EQ(label.Width, px(2000));
  EXPECT_EQ(label.Height, oneLine.Height) << "wide enough for one line";
}

TEST(Labels, TheBoxGrowsLinearlyWithTheFontSize) {
  rt::App app(800, 600);
  rt::Form form(app, "frmLabels");
  rt::Label label(form, "lblTitle");
  label.AutoSize = true;
  label.setFont({"Impact", 10, false});
  label.setCaption("KORVANTH");
  const double w10 = label.Width, h10 = label.Height;
  for (double size : {20.0, 40.0, 160.0, 1000.0}) {
    label.setFontSize(static_cast<rt::Single>(size));
    double k = size / 10;
    // Boxes are whole pixels: each side is at most one pixel over the exact size.
    EXPECT_NEAR(label.Width, w10 * k, 15 * (k + 1)) << size;
    EXPECT_NEAR(label.Height, h10 * k, 15 * (k + 1)) << size;
  }
}

}  // namespace
