// A recording watched in the window, without a window: the game fed from a
// script by the window's input rules, frame after frame as the window runs
// them, against the same script run by the replay tool.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "battle/program.h"
#include "recording/repeat_folding_sink.h"
#include "recording/script.h"
#include "recording/script_feed.h"
#include "recording/script_writer.h"
#include "replay/runner.h"
#include "runtime/forms/app.h"
#include "runtime/input/real_clock.h"
#include "runtime/input/window_input.h"
#include "tests/support/game_names.h"

namespace {

constexpr std::int64_t kFrameNs = 1'000'000'000 / 60;

// A feed that counts what is taken from it.
class CountingFeed : public rt::InputFeed {
 public:
  explicit CountingFeed(rt::InputFeed& feed) : feed_(feed) {}
  bool peek(rt::TimedInput& next) override { return feed_.peek(next); }
  void pop() override {
    feed_.pop();
    ++taken;
  }
  std::int64_t endsAt() const override { return feed_.endsAt(); }
  std::int64_t taken = 0;

 private:
  rt::InputFeed& feed_;
};

// The window's loop at 60 frames a second on a clock of its own, every
// frame noted: how many of the recording's inputs it handed over, and the
// game's time after it.
struct Frame {
  std::int64_t handed, gameMs;
  bool behind;
};

class PacedWindow : public rt::Backend {
 public:
  PacedWindow(CountingFeed& feed, rt::InputRecorder& recorder)
      : feed_(feed), input_(clock_, {&recorder, &feed, "cmdExit"}) {}
  void runUntil(rt::App& app, const std::function<bool()>& done) override {
    while (!done()) {
      reading_ += kFrameNs;
      if (input_.feedBehind()) clock_.standStill(reading_);
      clock_.frame(reading_);
      const std::int64_t before = feed_.taken;
      const bool ran = input_.run(app, reading_, done);
      frames.push_back({feed_.taken - before, app.now(), input_.feedBehind()});
      if (!ran) return;
    }
  }
  std::vector<Frame> frames;

 private:
  CountingFeed& feed_;
  std::int64_t reading_ = 0;
  rt::RealClock clock_{0};
  rt::WindowInput input_;
};

recording::Script parsed(const std::string& text) {
  recording::ParseResult result = recording::parseScript(text, testsupport::kGameNames);
  EXPECT_TRUE(result.ok) << result.error.text();
  return std::move(result.script);
}

// The state lines the replay tool prints for `script`.
std::vector<std::string> replayed(const std::string& script) {
  std::ostringstream out;
  replay::runScript(parsed(script), korvanth::runGame, out);
  std::vector<std::string> lines;
  std::istringstream in(out.str());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Twenty thousand Spaces at one instant, then keys at a pace, Escape
// pausing and resuming the game among them, and keys of their own at a
// pace too.
const std::string kWatched =
    "display 800 600\nclick frmIntro\nwait 100\nrepeat 32 20000 0\nwait 300\nrepeat 37 40 25\nkey 27\nwait 200\n"
    "key 27\nrepeat 39 30 20\nrepeat 39 2 20\nkey 32\nkey 32\nwait 20\nkey 32\nwait 20\nkey 32\nwait 1000\n";

TEST(Watching, ABurstIsSpreadOverFramesWithTheClockHeldAndEndsAsTheReplayDoes) {
  recording::ScriptFeed script(parsed(kWatched));
  CountingFeed feed(script);
  recording::MemorySink sink;
  recording::RepeatFoldingSink folded(sink, [&] { return script.takenRepeat(); });
  recording::ScriptWriter recorder(folded, testsupport::kGameNames);
  PacedWindow window(feed, recorder);
  rt::App app(800, 600);
  app.setBackend(&window);
  recorder.start(800, 600);
  EXPECT_THROW(korvanth::runGame(app), rt::ProgramEnd) << "the showing ends at the recording's end";

  std::int64_t behindFrames = 0;
  for (const Frame& f : window.frames) {
    EXPECT_LE(f.handed, rt::kFeedPiece) << "a frame's share of the recording is bounded";
    if (f.behind) {
      EXPECT_EQ(f.gameMs, 100) << "the game's clock holds at the burst's instant";
      ++behindFrames;
    }
  }
  EXPECT_EQ(behindFrames, 20000 / rt::kFeedPiece) << "the burst took frames of its own";
  EXPECT_EQ(feed.taken, 1 + 20000 + 40 + 2 + 30 + 2 + 4);

  // The game watched ends where the replay tool's run of the script does.
  ASSERT_TRUE(sink.finished) << sink.stopped;
  const std::vector<std::string> replay = replayed(kWatched + "dump\n");
  ASSERT_FALSE(replay.empty());
  EXPECT_EQ(sink.finalState, replay.back() + "\n");

  // The recording made while watching is the watched one, as compact: its
  // repeats are repeats again (one after another of the same key too), its
  // keys keys, and it replays to the same end.
  EXPECT_EQ(sink.script, kWatched + "dump\n");
  EXPECT_EQ(replayed(sink.script).back() + "\n", sink.finalState);
}

// The folding on its own: lines as the writer makes them, each key with the
// repeat of the shown recording it came from (0: a key of its own).
struct Written {
  std::string line;
  std::int64_t repeat = 0;
};

std::string folded(const std::vector<Written>& lines, recording::MemorySink& sink) {
  std::int64_t repeat = 0;
  recording::RepeatFoldingSink fold(sink, [&] { return repeat; });
  for (const Written& w : lines) {
    repeat = w.repeat;
    fold.line(w.line + "\n");
  }
  fold.stop("stopped");
  return sink.script;
}

TEST(RepeatFoldingSink, FoldsOnlyARepeatsOwnKeysAtItsOwnPace) {
  struct Case {
    const char* what;
    std::vector<Written> lines;
    std::string want;
  };
  const Case cases[] = {
      {"a key the repeat gave the game while no form took it leaves a gap: the run goes on after it as another",
       {{"key 32", 1}, {"wait 10"}, {"key 32", 1}, {"wait 10"}, {"key 32", 1}, {"wait 20"}, {"key 32", 1}},
       "repeat 32 3 10\nwait 20\nkey 32\n"},
      {"keys of their own at a pace stay keys",
       {{"key 37"}, {"wait 10"}, {"key 37"}, {"wait 10"}, {"key 37"}},
       "key 37\nwait 10\nkey 37\nwait 10\nkey 37\n"},
      {"a key of its own at the same instant ends the run",
       {{"key 39", 2}, {"key 39", 2}, {"key 39"}, {"dump"}},
       "repeat 39 2 0\nkey 39\ndump\n"},
      {"the recording stopping ends the run, with the wait after it",
       {{"key 32", 4}, {"wait 5"}, {"key 32", 4}, {"wait 7"}},
       "repeat 32 2 5\nwait 7\n"},
  };
  for (const Case& c : cases) {
    recording::MemorySink sink;
    EXPECT_EQ(folded(c.lines, sink), c.want) << c.what;
    EXPECT_EQ(sink.stopped, "stopped") << c.what;
  }
}

TEST(RepeatFoldingSink, ARunLongerThanARepeatHoldsIsSplit) {
  recording::MemorySink sink;
  recording::RepeatFoldingSink fold(sink, [] { return 1; });
  for (std::int64_t i = 0; i <= recording::kMaxRepeatCount; ++i) fold.line("key 32\n");
  fold.finish("{}\n");
  EXPECT_EQ(sink.script, "repeat 32 " + std::to_string(recording::kMaxRepeatCount) + " 0\nkey 32\n");
}

}  // namespace
