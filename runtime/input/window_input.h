#pragma once
// The window's rules for input, apart from the platform's events: the
// window tells what it saw, in the order it came, each with the monotonic
// reading at which it arrived, and these rules decide what the program gets.
//
// - Keys, clicks and a gamepad's buttons reach the program in the order they
//   arrived, each after every tick due by its time on the game's clock.
// - A held key repeats only while the window has had the focus since its
//   press; losing the focus lets go of every key, button and control.
//   Repeats that pile up while the program cannot run (a stall the clock
//   cuts short) are one repeat; at any frame rate short of that, each
//   repeat counts. A press or a release is never dropped.
// - A gamepad's controls are keys (pad_keys.h); its Back button clicks one
//   named control, where that control can be clicked.
// - A recording notes every key and click the program got, at the time it
//   got it: a shown recording's too, so that a recording made while one is
//   shown is that recording again.
// - While a recording is shown, its inputs take the player's place: the
//   player's keys and clicks are ignored, but Escape twice within a second
//   ends the showing as closing the window does, and the showing ends
//   exactly at the recording's last time.
// - A frame hands over a bounded share of a shown recording's inputs: more
//   due at once than a frame has time for (a recording may hold millions of
//   keys at one instant) wait for the next frames, with the game's clock
//   held at their instant until they are all handed over, so the game goes
//   exactly as it would have in one frame, and the player's Escape is heard
//   in every frame meanwhile.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>

#include "runtime/input/input_feed.h"
#include "runtime/input/input_recorder.h"
#include "runtime/input/pad_keys.h"
#include "runtime/input/real_clock.h"
#include "runtime/input/timed_input.h"

namespace rt {

class App;

struct WindowInputOptions {
  // Notes every key and click handed to the program (a recording).
  InputRecorder* recorder = nullptr;
  // Inputs in place of the player's (a recording shown again): the player's
  // keys and clicks are ignored, but for Escape twice within a second, which
  // ends the showing as closing the window does; the program ends when the
  // feed does.
  InputFeed* feed = nullptr;
  // A gamepad's Back button clicks the control of this name, where it can
  // be clicked (on screen, with a click handler).
  std::string backButtonClicks;
};

// While a recording is shown: how close together two presses of Escape
// must come to stop it.
inline constexpr std::int64_t kEscapeTwiceNs = 1'000'000'000;
// While a recording is shown: how many of its inputs a frame hands over
// between two looks at the time, and how long it may spend on them. (A key
// costs the game under a microsecond natively and a few in a page, so a
// frame of a long burst keeps inside a 60 Hz frame's time and still gets
// through thousands.)
inline constexpr std::int64_t kFeedPiece = 1024;
inline constexpr std::int64_t kFeedWorkNs = 8'000'000;

class WindowInput {
 public:
  // `clock` is the window's: it turns arrival readings into the game's time.
  // `reading` gives the monotonic reading of now, for the time a frame has
  // spent on a shown recording's inputs; without it a frame hands over one
  // piece of them (kFeedPiece).
  WindowInput(const RealClock& clock, WindowInputOptions options, std::function<std::int64_t()> reading = {});

  // ---- What the window saw, in arrival order (`ns`: monotonic reading).
  // A key pressed, or repeating while held; `physicalKey` tells keys apart
  // whatever they stand for. A key code of 0 is a key the game takes not.
  void keyDown(std::int64_t ns, int physicalKey, Integer keyCode, Integer shift, bool repeat);
  void keyUp(int physicalKey);
  // A click is a press and a release in the window; it lands where the
  // button was released: (x, y) twips on the logical display, or nothing
  // when released on the black border.
  void mouseDown();
  void mouseUp(std::int64_t ns, std::optional<std::pair<Single, Single>> at);
  void padButton(std::int64_t ns, int pad, PadControl control, bool down);
  void padStick(std::int64_t ns, int pad, bool vertical, int value);
  void padBack(std::int64_t ns);
  void padRemoved(int pad);
  void focusLost();
  // The desktop asks the program to close (a window close, a signal): it
  // ends once what arrived before has been handed over.
  void closeRequest(std::int64_t ns);

  // Hands the program what arrived and is due by `nowNs` (a held control's
  // repeats, the shown recording's inputs), each after the ticks due by its
  // time, then runs the ticks due by the clock's frame. False when `done`
  // held first: what is left waits for the next call (an outer loop's).
  // A shown recording's inputs beyond the frame's share wait (feedBehind).
  bool run(App& app, std::int64_t nowNs, const std::function<bool()>& done);
  // The shown recording had more inputs due than the last frame handed
  // over: the game's clock stands at the first of them, and the window's
  // clock must not move on before the next frame (RealClock::standStill),
  // or the game would leap ahead once they are all handed over.
  bool feedBehind() const { return feedBehind_; }

  // Ends the program as End does, noting a recording's end first.
  [[noreturn]] void endOnCloseRequest(App& app);

  // The earliest reading at which there is input to hand over (a held
  // control's next repeat, the recording's next input or its end), or -1.
  std::int64_t nextInputNs() const;
  // Input arrived and not yet handed over.
  bool waiting() const { return !arrivals_.empty(); }
  // Whether ticks ran or input was handed over since the last call: the
  // frame changed.
  bool takeChanged() { return std::exchange(changed_, false); }
  bool closedFromOutside() const { return closedFromOutside_; }
  // The reading at which the key being handled (or the last one) arrived.
  std::int64_t lastKeyArrivalNs() const { return lastKeyArrivalNs_; }

 private:
  // An input that arrived and waits for its turn.
  struct Arrival {
    enum What : std::uint8_t { Input, Back, Close } what = Input;
    std::int64_t ns = 0;
    TimedInput input;  // `at` is its time on the game's clock
  };
  void arrive(std::int64_t ns, Arrival::What what, TimedInput input);
  // The gamepad keys due by `ns`, queued in time order before what comes then.
  void collectPadKeys(std::int64_t ns);
  void handOver(App& app, const Arrival& a);
  // Whether the frame that started at `startNs`, having handed over
  // `handed` of the recording's inputs, has room for more.
  bool feedRoom(std::int64_t startNs, std::int64_t handed) const;
  // Notes an input the program gets in the recording, if any.
  void note(App& app, const TimedInput& in);
  void runTicksTo(App& app, std::int64_t time);

  const RealClock& clock_;
  WindowInputOptions options_;
  std::function<std::int64_t()> reading_;
  std::deque<Arrival> arrivals_;
  PadKeys padKeys_;
  std::unordered_set<int> heldKeys_;  // pressed while we had the focus
  std::unordered_set<int> repeatsWaiting_;  // held keys with a repeat not yet handed over
  bool mousePressed_ = false;         // the left button went down in our window
  std::int64_t lastEscapeNs_ = -1;    // showing a recording: Escape twice ends it
  std::int64_t lastKeyArrivalNs_ = 0;
  bool changed_ = true;
  bool closedFromOutside_ = false;
  bool feedBehind_ = false;
};

}  // namespace rt
