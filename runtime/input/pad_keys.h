#pragma once
// A gamepad as the keyboard's keys: the D-pad and the left stick are the
// arrow keys, the south button (A, cross) is Space, the west and north
// buttons are Enter, Start is Escape. A held control repeats its key as a
// held key does on a desktop: the key at once, then after a delay one every
// interval, and only the control pressed last repeats. Plain bookkeeping on
// a monotonic clock in nanoseconds; the window feeds it SDL's events.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "runtime/values/values.h"

namespace rt {

// Desktop defaults for a held key (GNOME's and Windows' own): the first
// repeat half a second after the press, then thirty a second.
inline constexpr std::int64_t kPadRepeatDelayNs = 500'000'000;
inline constexpr std::int64_t kPadRepeatIntervalNs = 1'000'000'000 / 30;
// How far the left stick must lean (of 32767) before it counts as a
// direction: the dead zone commonly recommended for a left thumb stick.
inline constexpr int kStickDeadZone = 7849;

enum class PadControl {
  DpadUp, DpadDown, DpadLeft, DpadRight,
  StickUp, StickDown, StickLeft, StickRight,
  South, West, North, Start,
};

class PadKeys {
 public:
  // The virtual key code a control stands for.
  static Integer keyFor(PadControl control);

  void press(int pad, PadControl control, std::int64_t nowNs);
  void release(int pad, PadControl control);
  // The left stick's position on one axis, -32768 to 32767 (up and left
  // negative): leaning past the dead zone presses that direction, coming
  // back releases it.
  void stickAxis(int pad, bool vertical, int value, std::int64_t nowNs);
  // A pad unplugged, or the window lost the focus: nothing stays held.
  void releasePad(int pad);
  void releaseAll();

  // The keys due by `nowNs`, each with the time it was due, in order: the
  // presses since the last call, then the repeats of the held control.
  std::vector<std::pair<std::int64_t, Integer>> takeDue(std::int64_t nowNs);
  // When the next repeat is due, or -1 when nothing repeats.
  std::int64_t nextRepeatNs() const { return repeating_ ? nextRepeatNs_ : -1; }

 private:
  struct Held {
    int pad;
    PadControl control;
    bool operator==(const Held&) const = default;
  };
  bool held(const Held& h) const;
  void releaseHeld(const Held& h);

  std::vector<Held> held_;
  std::optional<Held> repeating_;  // the control pressed last, while it is held
  std::int64_t nextRepeatNs_ = 0;
  std::vector<std::pair<std::int64_t, Integer>> presses_;
};

}  // namespace rt
