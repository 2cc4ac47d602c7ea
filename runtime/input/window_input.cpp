#include "runtime/input/window_input.h"

#include <algorithm>
#include <utility>

#include "runtime/forms/app.h"
#include "runtime/forms/form.h"
#include "runtime/forms/key_codes.h"

namespace rt {

WindowInput::WindowInput(const RealClock& clock, WindowInputOptions options, std::function<std::int64_t()> reading)
    : clock_(clock), options_(std::move(options)), reading_(std::move(reading)) {}

void WindowInput::arrive(std::int64_t ns, Arrival::What what, TimedInput input) {
  input.at = clock_.at(ns);
  arrivals_.push_back({what, ns, std::move(input)});
}

void WindowInput::collectPadKeys(std::int64_t ns) {
  for (const auto& [dueNs, keyCode] : padKeys_.takeDue(ns)) arrive(dueNs, Arrival::Input, TimedInput::key(0, keyCode));
}

void WindowInput::keyDown(std::int64_t ns, int physicalKey, Integer keyCode, Integer shift, bool repeat) {
  if (keyCode == 0) return;
  if (repeat) {
    if (!heldKeys_.contains(physicalKey)) return;  // let go when the focus left
    // Repeats that piled up while the program could not run (stopped, or
    // stalled: a frame the clock cut short) are one repeat, not a burst. A
    // slow frame is no stall: each repeat counts, so that a held key acts as
    // often at 10 frames a second as at 60.
    if (!repeatsWaiting_.insert(physicalKey).second && clock_.stalled()) return;
  } else {
    heldKeys_.insert(physicalKey);
    repeatsWaiting_.erase(physicalKey);
  }
  collectPadKeys(ns);
  arrive(ns, Arrival::Input, TimedInput::key(0, keyCode, shift));
}

void WindowInput::keyUp(int physicalKey) {
  heldKeys_.erase(physicalKey);
  repeatsWaiting_.erase(physicalKey);
}

void WindowInput::mouseDown() { mousePressed_ = true; }

void WindowInput::mouseUp(std::int64_t ns, std::optional<std::pair<Single, Single>> at) {
  if (!std::exchange(mousePressed_, false) || !at) return;
  collectPadKeys(ns);
  arrive(ns, Arrival::Input, TimedInput::clickAt(0, at->first, at->second));
}

void WindowInput::padButton(std::int64_t ns, int pad, PadControl control, bool down) {
  collectPadKeys(ns);
  if (down)
    padKeys_.press(pad, control, ns);
  else
    padKeys_.release(pad, control);
  collectPadKeys(ns);  // a press gives its key at once
}

void WindowInput::padStick(std::int64_t ns, int pad, bool vertical, int value) {
  collectPadKeys(ns);
  padKeys_.stickAxis(pad, vertical, value, ns);
  collectPadKeys(ns);
}

void WindowInput::padBack(std::int64_t ns) {
  collectPadKeys(ns);
  arrive(ns, Arrival::Back, TimedInput::click(0, options_.backButtonClicks));
}

void WindowInput::padRemoved(int pad) { padKeys_.releasePad(pad); }

void WindowInput::focusLost() {
  // No key repeats while we are in the background.
  heldKeys_.clear();
  mousePressed_ = false;
  padKeys_.releaseAll();
}

void WindowInput::closeRequest(std::int64_t ns) {
  collectPadKeys(ns);
  arrive(ns, Arrival::Close, TimedInput::wait(0));
}

bool WindowInput::run(App& app, std::int64_t nowNs, const std::function<bool()>& done) {
  collectPadKeys(nowNs);
  // What arrived and what a shown recording has due, in time order (a tie
  // goes to what arrived: the player's Escape or close before the game's
  // next input).
  TimedInput fed;
  feedBehind_ = false;
  std::int64_t handed = 0;  // the recording's inputs this frame
  while (true) {
    const bool feedDue = options_.feed && options_.feed->peek(fed) && fed.at <= clock_.now();
    if (arrivals_.empty() && !feedDue) break;
    const bool fromFeed = feedDue && (arrivals_.empty() || fed.at < arrivals_.front().input.at);
    if (fromFeed && !feedRoom(nowNs, handed)) {
      // The rest waits for the next frames, the clock held where it is; the
      // player's Escape and close are heard now all the same (they reach
      // nothing of the game's).
      feedBehind_ = true;
      while (!arrivals_.empty()) {
        const Arrival a = std::move(arrivals_.front());
        arrivals_.pop_front();
        handOver(app, a);
      }
      return true;
    }
    runTicksTo(app, fromFeed ? fed.at : arrivals_.front().input.at);
    if (done()) return false;  // the input belongs to whoever waits outside
    if (fromFeed) {
      options_.feed->pop();
      ++handed;
      changed_ = true;
      note(app, fed);
      handToProgram(app, fed);
    } else {
      const Arrival a = std::move(arrivals_.front());
      arrivals_.pop_front();
      handOver(app, a);
    }
    if (done()) return false;
  }
  repeatsWaiting_.clear();  // all handed over
  if (options_.feed) {
    // The showing ends exactly at the recording's last time, never past it.
    const std::int64_t end = options_.feed->endsAt();
    runTicksTo(app, std::min(clock_.now(), end));
    if (!options_.feed->peek(fed) && clock_.now() >= end) endOnCloseRequest(app);
  } else {
    runTicksTo(app, clock_.now());
  }
  return true;
}

bool WindowInput::feedRoom(std::int64_t startNs, std::int64_t handed) const {
  if (handed == 0 || handed % kFeedPiece != 0) return true;
  return reading_ && reading_() - startNs < kFeedWorkNs;
}

void WindowInput::handOver(App& app, const Arrival& a) {
  if (a.what == Arrival::Close) endOnCloseRequest(app);
  Form* form = app.activeForm();
  if (options_.feed) {
    // The recording's inputs, not the player's; Escape twice stops it.
    if (a.input.kind != TimedInput::Key || a.input.keyCode != keys::kEscape) return;
    if (lastEscapeNs_ >= 0 && a.ns - lastEscapeNs_ <= kEscapeTwiceNs) endOnCloseRequest(app);
    lastEscapeNs_ = a.ns;
    return;
  }
  if (form == nullptr) return;
  switch (a.input.kind) {
    case TimedInput::Key:
      lastKeyArrivalNs_ = a.ns;
      break;
    case TimedInput::ClickAt:
      break;
    case TimedInput::Click:  // the Back button
      if (a.input.target.empty() || !form->reaches(a.input.target)) return;
      break;
    default:
      return;
  }
  note(app, a.input);
  changed_ = true;
  handToProgram(app, a.input);
}

void WindowInput::note(App& app, const TimedInput& in) {
  Form* form = app.activeForm();
  if (!options_.recorder || form == nullptr) return;
  switch (in.kind) {
    case TimedInput::Key:
      options_.recorder->key(app.now(), in.keyCode);
      break;
    case TimedInput::ClickAt:
      options_.recorder->click(app.now(), form->clickTargetAt(in.x, in.y));
      break;
    case TimedInput::Click:
      options_.recorder->click(app.now(), in.target);
      break;
    default:
      break;
  }
}

void WindowInput::runTicksTo(App& app, std::int64_t time) {
  const std::uint64_t before = app.scheduler().ticksRun();
  app.scheduler().advanceTo(time);
  if (app.scheduler().ticksRun() != before) changed_ = true;
}

void WindowInput::endOnCloseRequest(App& app) {
  closedFromOutside_ = true;
  if (options_.recorder) options_.recorder->closing(app);
  app.End();
}

std::int64_t WindowInput::nextInputNs() const {
  std::int64_t next = padKeys_.nextRepeatNs();
  TimedInput in;
  if (options_.feed) {
    const std::int64_t at = options_.feed->peek(in) ? in.at : options_.feed->endsAt();
    const std::int64_t ns = clock_.readingFor(at);
    next = next < 0 ? ns : std::min(next, ns);
  }
  return next;
}

}  // namespace rt
