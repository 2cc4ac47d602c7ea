// The window's input rules, without a window: what the program gets from
// keys, clicks and gamepads, and when, as the window hands them over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/forms/app.h"
#include "runtime/forms/form.h"
#include "runtime/forms/key_codes.h"
#include "runtime/input/real_clock.h"
#include "runtime/input/window_input.h"

namespace {

using namespace rt::keys;
using Log = std::vector<std::string>;

constexpr std::int64_t ms(std::int64_t n) { return n * 1'000'000; }

// A form that logs its timer's ticks (every 10 ms), keys and clicks with the
// game's time, and holds an "Abort Mission" button that can be hidden.
class LogForm : public rt::Form {
 public:
  LogForm(rt::App& app, Log& log) : rt::Form(app, "frmLog"), log_(log) {
    Width = 12000;
    Height = 9000;
    KeyPreview = true;
    cmdExit.Move(0, 0, 1500, 450);
    cmdExit.onClick = [this] { note("cmdExit"); };
    setDrawOrder({&cmdExit});
    tmrTick.onTimer = [this] { note("tick"); };
    created();
  }
  void KeyDown(rt::Integer keyCode, rt::Integer) override { note("key " + std::to_string(keyCode)); }
  void Click() override { note("frmLog"); }

  rt::CommandButton cmdExit{*this, "cmdExit"};
  rt::Timer tmrTick{*this, "tmrTick", rt::DesignInterval{10}};

 private:
  void note(const std::string& what) { log_.push_back(what + "@" + std::to_string(app().now())); }
  Log& log_;
};

class NotingRecorder : public rt::InputRecorder {
 public:
  void start(int, int) override {}
  void key(std::int64_t t, rt::Integer keyCode) override { notes.push_back("key " + std::to_string(keyCode) + "@" + std::to_string(t)); }
  void click(std::int64_t t, const std::string& target) override { notes.push_back("click " + target + "@" + std::to_string(t)); }
  void closing(const rt::App& app) override { notes.push_back("closing@" + std::to_string(app.now())); }
  void ended(std::int64_t) override {}
  Log notes;
};

// A recording's inputs, all given at once.
class ListFeed : public rt::InputFeed {
 public:
  ListFeed(std::vector<rt::TimedInput> inputs, std::int64_t endsAt) : inputs_(std::move(inputs)), endsAt_(endsAt) {}
  bool peek(rt::TimedInput& next) override {
    if (next_ == inputs_.size()) return false;
    next = inputs_[next_];
    return true;
  }
  void pop() override { ++next_; }
  std::int64_t endsAt() const override { return endsAt_; }

 private:
  std::vector<rt::TimedInput> inputs_;
  std::size_t next_ = 0;
  std::int64_t endsAt_;
};

// A recording's burst: `count` presses of Space at one instant, made as they
// are asked for (a repeat of a million keys costs no memory).
class BurstFeed : public rt::InputFeed {
 public:
  BurstFeed(std::int64_t at, std::int64_t count, std::int64_t endsAt) : at_(at), count_(count), endsAt_(endsAt) {}
  bool peek(rt::TimedInput& next) override {
    if (given == count_) return false;
    next = rt::TimedInput::key(at_, kSpace);
    return true;
  }
  void pop() override { ++given; }
  std::int64_t endsAt() const override { return endsAt_; }
  std::int64_t given = 0;

 private:
  std::int64_t at_, count_, endsAt_;
};

// The window's side: a clock whose frames the test moves, the rules, and a
// shown form that logs.
class WindowInputTest : public ::testing::Test {
 protected:
  void start(rt::WindowInputOptions options = {}, std::function<std::int64_t()> reading = {}) {
    input = std::make_unique<rt::WindowInput>(clock, std::move(options), std::move(reading));
    form.Show();
  }
  // A frame as the window makes one at reading `readingMs`: the clock held
  // while the shown recording is behind, else moved on, then what is due.
  bool windowFrame(std::int64_t readingMs) {
    if (input->feedBehind()) clock.standStill(ms(readingMs));
    clock.frame(ms(readingMs));
    return frame(readingMs);
  }
  // A frame at `frameMs`: what arrived is handed over, then the frame's ticks.
  bool frame(std::int64_t frameMs, const std::function<bool()>& done = [] { return false; }) {
    return input->run(app, ms(frameMs), done);
  }
  // Frames every 250 ms (the most the clock moves from one frame to the
  // next) up to `t`, each handing over what is due by then.
  void framesUntil(std::int64_t t) {
    while (clock.now() < t) {
      const std::int64_t next = std::min<std::int64_t>(clock.now() + rt::RealClock::kMaxStepMs, t);
      clock.frame(ms(next));
      frame(next);
    }
  }
  Log keysAndClicks() const {
    Log out;
    for (const std::string& line : log)
      if (line.rfind("tick", 0) != 0) out.push_back(line);
    return out;
  }

  rt::App app{800, 600};
  Log log;
  LogForm form{app, log};
  rt::RealClock clock{0};
  std::unique_ptr<rt::WindowInput> input;
};

TEST_F(WindowInputTest, TicksDueBeforeAnInputRunBeforeItAndTheFramesTicksAfter) {
  start();
  clock.frame(ms(40));
  input->keyDown(ms(25), 1, kUp, 0, false);
  frame(40);
  EXPECT_EQ(log, (Log{"tick@10", "tick@20", "key 38@25", "tick@30", "tick@40"}));
}

TEST_F(WindowInputTest, KeysClicksAndGamepadButtonsReachTheProgramInTheOrderTheyCame) {
  start();
  clock.frame(ms(16));
  input->padButton(ms(3), 0, rt::PadControl::South, true);  // before the key, in the same frame
  input->keyDown(ms(5), 1, kUp, 0, false);
  input->mouseDown();
  input->mouseUp(ms(7), std::pair<rt::Single, rt::Single>{6000, 6000});
  input->padButton(ms(9), 0, rt::PadControl::Start, true);
  frame(16);
  EXPECT_EQ(keysAndClicks(), (Log{"key 32@3", "key 38@5", "frmLog@7", "key 27@9"}));
}

TEST_F(WindowInputTest, AHeldGamepadControlsRepeatsTakeTheirPlaceAmongTheKeys) {
  start();
  clock.frame(ms(0));
  input->padButton(0, 0, rt::PadControl::DpadLeft, true);
  frame(0);
  framesUntil(500);
  clock.frame(ms(560));
  input->keyDown(ms(520), 1, kSpace, 0, false);  // between the first two repeats
  frame(560);
  EXPECT_EQ(keysAndClicks(), (Log{"key 37@0", "key 37@500", "key 32@520", "key 37@533"}));
  EXPECT_EQ(input->nextInputNs(), rt::kPadRepeatDelayNs + 2 * rt::kPadRepeatIntervalNs);
}

TEST_F(WindowInputTest, LosingTheFocusLetsGoOfHeldKeysAndControls) {
  start();
  clock.frame(ms(10));
  input->keyDown(ms(1), 7, kRight, 0, false);
  input->padButton(ms(2), 0, rt::PadControl::South, true);
  input->focusLost();
  input->keyDown(ms(5), 7, kRight, 0, true);  // the platform's repeat of a key let go
  frame(10);
  framesUntil(2000);
  EXPECT_EQ(keysAndClicks(), (Log{"key 39@1", "key 32@2"})) << "no repeat of either";
  EXPECT_EQ(input->nextInputNs(), -1);
}

// A key held while the game was stopped (SIGSTOP for a minute, then
// SIGCONT): the platform's repeats that piled up meanwhile reach the program
// as one, and a press or a release among them is never dropped.
TEST_F(WindowInputTest, RepeatsThatPiledUpWhileTheGameCouldNotRunAreOne) {
  start();
  clock.frame(ms(0));
  input->keyDown(ms(0), 1, kSpace, 0, false);
  frame(0);
  clock.frame(ms(60'000));  // the clock goes on 250 ms past the frame before
  ASSERT_TRUE(clock.stalled());
  for (int i = 0; i < 1485; ++i) input->keyDown(ms(60'000), 1, kSpace, 0, true);
  input->keyDown(ms(60'000), 2, kUp, 0, false);
  input->keyDown(ms(60'000), 2, kUp, 0, true);
  input->keyDown(ms(60'000), 2, kUp, 0, true);
  input->keyUp(2);
  input->keyDown(ms(60'000), 2, kUp, 0, false);
  input->keyDown(ms(60'000), 2, kUp, 0, true);
  frame(60'000);
  EXPECT_EQ(keysAndClicks(), (Log{"key 32@0", "key 32@250", "key 38@250", "key 38@250", "key 38@250", "key 38@250"}));
  // Once handed over, the next repeat comes as before.
  clock.frame(ms(60'040));
  input->keyDown(ms(60'030), 1, kSpace, 0, true);
  frame(60'040);
  EXPECT_EQ(keysAndClicks().back(), "key 32@280");
}

// A key held for two seconds on a device whose frames come `frameMs` apart,
// each taking the platform's repeats (every 1/30 s after half a second) that
// came meanwhile: the keys the program got, with their times.
Log heldKeyWithFramesApart(std::int64_t frameMs) {
  rt::App app{800, 600};
  Log log;
  LogForm form{app, log};
  form.Show();
  rt::RealClock clock{0};
  rt::WindowInput input{clock, {}};
  std::vector<std::int64_t> arrivals{0};  // the press, then its repeats
  for (std::int64_t t = 500; t <= 2000; t += 33) arrivals.push_back(t);
  std::size_t next = 0;
  for (std::int64_t frameAt = 0; frameAt <= 2400; frameAt += frameMs) {
    clock.frame(ms(frameAt));
    for (; next < arrivals.size() && arrivals[next] <= frameAt; ++next)
      input.keyDown(ms(arrivals[next]), 1, kRight, 0, next > 0);
    input.run(app, ms(frameAt), [] { return false; });
  }
  Log keys;
  for (const std::string& line : log)
    if (line.rfind("key", 0) == 0) keys.push_back(line);
  return keys;
}

// A slow device plays the same game: at 10 or 4 frames a second every repeat
// acts, at the time it came, as at 60; only frames later than the clock
// follows (stalls) merge them.
TEST(WindowInputPace, AHeldKeyActsAsOftenAtAFewFramesASecondAsAtSixty) {
  const Log atSixty = heldKeyWithFramesApart(16);
  ASSERT_EQ(atSixty.size(), 1u + 46u);
  EXPECT_EQ(atSixty.back(), "key 39@1985");
  for (const std::int64_t frameMs : {100, 250}) {
    EXPECT_EQ(heldKeyWithFramesApart(frameMs), atSixty) << "frames " << frameMs << " ms apart";
  }
  EXPECT_LT(heldKeyWithFramesApart(400).size(), 12u) << "every frame a stall: a repeat each";
}

TEST_F(WindowInputTest, ARecordingNotesEveryKeyAndClickAtTheTimeTheProgramGotIt) {
  NotingRecorder recorder;
  start({&recorder, nullptr, "cmdExit"});
  clock.frame(ms(50));
  input->keyDown(ms(12), 1, kSpace, 0, false);
  input->mouseDown();
  input->mouseUp(ms(20), std::pair<rt::Single, rt::Single>{100, 100});  // on the button
  input->mouseDown();
  input->mouseUp(ms(30), std::nullopt);  // on the black border: nothing
  input->padBack(ms(40));
  frame(50);
  EXPECT_EQ(recorder.notes, (Log{"key 32@12", "click cmdExit@20", "click cmdExit@40"}));
  EXPECT_EQ(keysAndClicks(), (Log{"key 32@12", "cmdExit@20", "cmdExit@40"}));
}

TEST_F(WindowInputTest, BackClicksTheNamedControlOnlyWhileItCanBeClicked) {
  NotingRecorder recorder;
  start({&recorder, nullptr, "cmdExit"});
  form.cmdExit.Visible = false;
  clock.frame(ms(20));
  input->padBack(ms(10));
  frame(20);
  form.cmdExit.Visible = true;
  clock.frame(ms(40));
  input->padBack(ms(30));
  frame(40);
  EXPECT_EQ(keysAndClicks(), (Log{"cmdExit@30"}));
  EXPECT_EQ(recorder.notes, (Log{"click cmdExit@30"})) << "a Back that reached nothing is not noted";
}

TEST_F(WindowInputTest, ACloseRequestEndsTheProgramAfterWhatCameBeforeIt) {
  NotingRecorder recorder;
  start({&recorder, nullptr, ""});
  clock.frame(ms(30));
  input->keyDown(ms(5), 1, kUp, 0, false);
  input->closeRequest(ms(15));
  input->keyDown(ms(20), 1, kDown, 0, false);
  EXPECT_THROW(frame(30), rt::ProgramEnd);
  EXPECT_EQ(keysAndClicks(), (Log{"key 38@5"}));
  EXPECT_EQ(recorder.notes, (Log{"key 38@5", "closing@15"}));
  EXPECT_TRUE(input->closedFromOutside());
}

TEST_F(WindowInputTest, AnInputThatFindsTheWaitOverStaysForTheLoopOutside) {
  start();
  clock.frame(ms(30));
  input->keyDown(ms(5), 1, kUp, 0, false);
  input->keyDown(ms(25), 1, kDown, 0, false);
  EXPECT_FALSE(frame(30, [&] { return !keysAndClicks().empty(); }));
  EXPECT_EQ(keysAndClicks(), (Log{"key 38@5"}));
  EXPECT_TRUE(input->waiting());
  EXPECT_TRUE(frame(30));
  EXPECT_EQ(keysAndClicks(), (Log{"key 38@5", "key 40@25"}));
}

// ---- A recording shown again. ----

TEST_F(WindowInputTest, WhileARecordingIsShownItsInputsTakeThePlayersPlaceAndAreRecordedAgain) {
  ListFeed feed({rt::TimedInput::key(15, kSpace), rt::TimedInput::click(25, "cmdExit")}, 1000);
  NotingRecorder recorder;
  start({&recorder, &feed, "cmdExit"});
  clock.frame(ms(30));
  input->keyDown(ms(10), 1, kUp, 0, false);
  input->mouseDown();
  input->mouseUp(ms(12), std::pair<rt::Single, rt::Single>{6000, 6000});
  input->padButton(ms(14), 0, rt::PadControl::South, true);
  input->padBack(ms(16));
  frame(30);
  EXPECT_EQ(keysAndClicks(), (Log{"key 32@15", "cmdExit@25"}));
  EXPECT_EQ(recorder.notes, (Log{"key 32@15", "click cmdExit@25"})) << "a recording made meanwhile is the shown one";
}

TEST_F(WindowInputTest, EscapeTwiceWithinASecondStopsTheShowing) {
  ListFeed feed({}, 100'000);
  start({nullptr, &feed, ""});
  clock.frame(ms(100));
  input->keyDown(ms(100), 1, kEscape, 0, false);
  frame(100);
  framesUntil(1200);
  input->padButton(ms(1200), 0, rt::PadControl::Start, true);  // 1.1 s later: not yet
  input->padButton(ms(1200), 0, rt::PadControl::Start, false);
  frame(1200);
  framesUntil(2100);
  EXPECT_TRUE(keysAndClicks().empty()) << "the player's Escape does not reach the game";
  input->keyDown(ms(2100), 1, kEscape, 0, false);  // within a second of the Start
  EXPECT_THROW(frame(2100), rt::ProgramEnd);
  EXPECT_TRUE(input->closedFromOutside());
}

TEST_F(WindowInputTest, AShownRecordingEndsExactlyAtItsLastTime) {
  ListFeed feed({rt::TimedInput::key(985, kSpace)}, 1003);
  start({nullptr, &feed, ""});
  framesUntil(1000);
  clock.frame(ms(1016));  // a frame past the end
  EXPECT_THROW(frame(1016), rt::ProgramEnd);
  EXPECT_EQ(app.now(), 1003);
  EXPECT_EQ(log.back(), "tick@1000") << "no tick past the recording's end";
  EXPECT_EQ(keysAndClicks(), (Log{"key 32@985"}));
}

// More of a recording's inputs at one instant than a frame has time for:
// they are handed over a piece a frame, the game's clock held at their
// instant (no tick past it runs until the last is in), and the game goes on
// from there as if they had all come in one frame.
TEST_F(WindowInputTest, ABurstIsHandedOverAPieceAFrameWithTheClockHeldAtItsInstant) {
  constexpr std::int64_t kBurst = 3 * rt::kFeedPiece + 10;
  BurstFeed feed(15, kBurst, 1000);
  start({nullptr, &feed, ""});
  std::vector<std::int64_t> perFrame;
  for (std::int64_t reading = 16; reading <= 80; reading += 16) {
    const std::int64_t before = feed.given;
    windowFrame(reading);
    perFrame.push_back(feed.given - before);
    if (feed.given < kBurst) {
      EXPECT_EQ(app.now(), 15) << "the clock holds at the burst's instant";
    }
  }
  EXPECT_EQ(perFrame, (std::vector<std::int64_t>{rt::kFeedPiece, rt::kFeedPiece, rt::kFeedPiece, 10, 0}));
  Log expected{"tick@10"};
  expected.insert(expected.end(), kBurst, "key 32@15");
  // Three frames held the clock: the fourth ends at 16 ms, the fifth 16 ms on.
  expected.insert(expected.end(), {"tick@20", "tick@30"});
  EXPECT_EQ(log, expected);
  EXPECT_FALSE(input->feedBehind());
}

// Where the window can tell the time, a frame hands over pieces until its
// share of the time is spent.
TEST_F(WindowInputTest, AFrameHandsOverPiecesOfABurstUntilItsTimeIsSpent) {
  BurstFeed feed(0, 10 * rt::kFeedPiece, 1000);
  std::int64_t now = 0;
  start({nullptr, &feed, ""}, [&] { return now += rt::kFeedWorkNs / 3 + 1; });  // a piece takes a third of it
  now = ms(16);
  windowFrame(16);
  EXPECT_EQ(feed.given, 3 * rt::kFeedPiece);
  now = ms(32);
  windowFrame(32);
  EXPECT_EQ(feed.given, 6 * rt::kFeedPiece);
}

// However long the burst, the player's Escape twice (or a gamepad's Start,
// as the page's touch pause comes) is heard in the frames it arrives in.
TEST_F(WindowInputTest, EscapeTwiceIsHeardDuringALongBurst) {
  BurstFeed feed(15, 1'000'000, 100'000);
  NotingRecorder recorder;
  start({&recorder, &feed, ""});
  windowFrame(16);
  input->padButton(ms(20), 0, rt::PadControl::Start, true);
  input->padButton(ms(20), 0, rt::PadControl::Start, false);
  windowFrame(32);
  input->keyDown(ms(40), 1, kEscape, 0, false);
  EXPECT_THROW(windowFrame(48), rt::ProgramEnd);
  EXPECT_TRUE(input->closedFromOutside());
  EXPECT_EQ(feed.given, 3 * rt::kFeedPiece) << "stopped in the middle of the burst";
  EXPECT_EQ(recorder.notes.back(), "closing@15") << "the recording made meanwhile ends where the showing stopped";
}

}  // namespace
