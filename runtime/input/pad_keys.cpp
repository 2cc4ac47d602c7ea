/*
 * Turns gamepad controls into key codes with desktop-style auto-repeat. press, and stickAxis
 * through it, record each new hold, queue its key and make it the repeating control. Releases drop
 * holds, but repeating stops only when the released control was the one repeating. takeDue drains
 * the queued presses and adds the repeats due by the given time.
 */
#include "runtime/input/pad_keys.h"

#include <algorithm>

#include "runtime/forms/key_codes.h"
#include "runtime/input/real_clock.h"

namespace rt {

Integer PadKeys::keyFor(PadControl control) {
  switch (control) {
    case PadControl::DpadUp:
    case PadControl::StickUp:
      return keys::kUp;
    case PadControl::DpadDown:
    case PadControl::StickDown:
      return keys::kDown;
    case PadControl::DpadLeft:
    case PadControl::StickLeft:
      return keys::kLeft;
    case PadControl::DpadRight:
    case PadControl::StickRight:
      return keys::kRight;
    case PadControl::South:
      return keys::kSpace;
    case PadControl::West:
    case PadControl::North:
      return keys::kEnter;
    case PadControl::Start:
      return keys::kEscape;
  }
  // Reached only for a value outside the listed enumerators.
  return 0;
}

bool PadKeys::held(const Held& h) const { return std::find(held_.begin(), held_.end(), h) != held_.end(); }

void PadKeys::press(int pad, PadControl control, std::int64_t nowNs) {
  const Held h{pad, control};
  // A repeated press of a control still held, as stick axis events give, neither adds a key nor
  // restarts the repeat delay.
  if (held(h)) return;  // still down
  held_.push_back(h);
  presses_.emplace_back(nowNs, keyFor(control));
  repeating_ = h;
  nextRepeatNs_ = nowNs + kPadRepeatDelayNs;
}

void PadKeys::releaseHeld(const Held& h) {
  std::erase(held_, h);
  // Releasing the repeating control does not pass the repeat to another control still held.
  if (repeating_ == h) repeating_.reset();
}

void PadKeys::release(int pad, PadControl control) { releaseHeld({pad, control}); }

void PadKeys::stickAxis(int pad, bool vertical, int value, std::int64_t nowNs) {
  const PadControl lower = vertical ? PadControl::StickUp : PadControl::StickLeft;
  const PadControl higher = vertical ? PadControl::StickDown : PadControl::StickRight;
  // The dead zone is exclusive: -7849 releases both directions, while -8000 releases the opposite
  // one and presses Up or Left.
  if (value < -kStickDeadZone) {
    release(pad, higher);
    press(pad, lower, nowNs);
  } else if (value > kStickDeadZone) {
    release(pad, lower);
    press(pad, higher, nowNs);
  } else {
    release(pad, lower);
    release(pad, higher);
  }
}

void PadKeys::releasePad(int pad) {
  // The matches are copied first because releaseHeld erases from held_.
  std::vector<Held> of;
  for (const Held& h : held_)
    if (h.pad == pad) of.push_back(h);
  for (const Held& h : of) releaseHeld(h);
}

void PadKeys::releaseAll() {
  // Presses already queued stay in presses_ and still come out of the next takeDue.
  held_.clear();
  repeating_.reset();
}

std::vector<std::pair<std::int64_t, Integer>> PadKeys::takeDue(std::int64_t nowNs) {
  std::vector<std::pair<std::int64_t, Integer>> due = std::move(presses_);
  presses_.clear();
  if (!repeating_) return due;
  // After a stall (longer than the clock lets pass in one step) no burst of
  // missed repeats: one, and the beat starts again.
  if (nowNs - nextRepeatNs_ > RealClock::kMaxStepMs * 1'000'000) {
    due.emplace_back(nowNs, keyFor(repeating_->control));
    nextRepeatNs_ = nowNs + kPadRepeatIntervalNs;
    return due;
  }
  // For a press at 0, a takeDue at 540 ms gives repeats at 500000000 and 533333333 ns and leaves
  // the next due at 566666666, provided 40 ms is within the stall limit.
  for (; nextRepeatNs_ <= nowNs; nextRepeatNs_ += kPadRepeatIntervalNs)
    due.emplace_back(nextRepeatNs_, keyFor(repeating_->control));
  return due;
}

}  // namespace rt
