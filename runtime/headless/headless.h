#pragma once
// The headless backend: no window, a virtual clock that moves only as the
// inputs say. The program runs on the calling thread and takes its inputs
// from one queue of timed inputs, one at a time, each after every tick due
// by its time; between two inputs it checks whether the modal wait it is in
// is over, as it would between two events in a window. When the queue runs
// dry it asks the driver for more, and the run ends when there are none.
//
//   rt::runHeadless(800, 600, korvanth::runGame, [&](std::deque<rt::TimedInput>& queue) {
//     ... append the next inputs; return false when there are no more ...
//   });
#include <cstdint>
#include <deque>
#include <functional>

#include "runtime/forms/app.h"
#include "runtime/input/timed_input.h"

namespace rt {

using Program = std::function<void(App&)>;

// Appends the next inputs to `queue`; false when there are no more.
using Refill = std::function<bool(std::deque<TimedInput>& queue)>;

struct HeadlessOutcome {
  bool ended = false;        // End ran before the inputs ran out
  std::int64_t finalMs = 0;  // the virtual clock when the run stopped
};

// Runs `program` on `app` until it ends or `refill` has no more input.
// Anything the program throws (other than End) passes through. The App
// outlives the run, for whoever wants to look at it after.
HeadlessOutcome runHeadless(App& app, const Program& program, const Refill& refill);

// The same on an App of its own, with a logical display of widthPixels x
// heightPixels.
HeadlessOutcome runHeadless(int widthPixels, int heightPixels, const Program& program, const Refill& refill);

}  // namespace rt
