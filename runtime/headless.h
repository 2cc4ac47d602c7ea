#pragma once
// The headless backend: no window, a virtual clock that moves only when an
// input says so. The program takes its inputs from one queue, one at a time,
// and between two inputs checks whether the modal wait it is in is over, as
// it would between two events in a window. A frame is an input like any
// other. Two ways to feed the queue:
//
// - HeadlessSession: the program runs on a thread of its own and the driver
//   (a test) sends it batches of inputs, waiting until the program has taken
//   them all and is idle again, so exactly one of the two ever runs and a
//   test reads and writes the game's state between two sends:
//
//     HeadlessSession s(800, 600, [](rt::App& app) { ... create forms, app.runUntil ... });
//     s.wait(100); s.key(38); s.click("frmIntro"); s.onProgram([&] { ... });
//
// - runHeadless: the program runs on the calling thread and asks a refill
//   function for the next inputs whenever the queue runs dry, for a driver
//   that knows its inputs ahead (the replay tool). No second thread, so it
//   runs wherever threads are missing or dear (WebAssembly).
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "runtime/app.h"

namespace rt {

struct Input {
  enum Kind : std::uint8_t { Wait, Key, Click, Frame, Call } kind = Wait;
  std::int64_t ms = 0;   // Wait: advance the clock this far, running every tick due by then
  Integer keyCode = 0;   // Key: one KeyDown to the shown form
  std::string target;    // Click: a control's or the shown form's own name
  std::function<void()> call;  // Call: runs on the program's thread

  static Input waitFor(std::int64_t ms) { return {Wait, ms, 0, {}, {}}; }
  static Input key(Integer keyCode) { return {Key, 0, keyCode, {}, {}}; }
  static Input click(std::string target) { return {Click, 0, 0, std::move(target), {}}; }
  static Input frame() { return {Frame, 0, 0, {}, {}}; }
  static Input callOf(std::function<void()> fn) { return {Call, 0, 0, {}, std::move(fn)}; }
};

using Program = std::function<void(App&)>;
// Called for each Frame input, on the program's thread.
using FrameHandler = std::function<void(App&)>;

class HeadlessLoop;

class HeadlessSession {
 public:
  HeadlessSession(int widthPixels, int heightPixels, Program program, FrameHandler onFrame = {});
  ~HeadlessSession();
  HeadlessSession(const HeadlessSession&) = delete;
  HeadlessSession& operator=(const HeadlessSession&) = delete;

  // Hands the program every input of `batch`, in order, and returns once it
  // has taken them all (or has finished on the way: the rest are dropped).
  // Anything the program threw is thrown here.
  void send(std::vector<Input> batch);
  void wait(std::int64_t ms) { sendOne(Input::waitFor(ms)); }
  void key(Integer keyCode) { sendOne(Input::key(keyCode)); }
  void click(const std::string& target) { sendOne(Input::click(target)); }
  // Runs `fn` on the program's thread, between events.
  void onProgram(std::function<void()> fn) { sendOne(Input::callOf(std::move(fn))); }

  App& app();
  bool ended() const { return ended_; }        // End ran (or a close request)
  bool finished() const { return finished_; }  // the program returned or ended

 private:
  void sendOne(Input input);
  bool awaitBatch(std::deque<Input>& queue);  // program side: false when the session goes away
  void rethrowProgramError();

  std::unique_ptr<HeadlessLoop> loop_;
  std::mutex mutex_;
  std::condition_variable cv_;
  std::vector<Input> incoming_;
  bool busy_ = true;  // the program is running (not waiting for input)
  bool closing_ = false;
  bool finished_ = false;
  bool ended_ = false;
  std::exception_ptr error_;  // what the program threw, handed to the driver
  std::thread thread_;
};

struct HeadlessOutcome {
  bool ended = false;        // End ran before the inputs ran out
  std::int64_t finalMs = 0;  // the virtual clock when the run stopped
};

// Appends the next inputs to `queue`; false when there are no more.
using Refill = std::function<bool(std::deque<Input>& queue)>;

// Runs `program` on this thread until it ends or `refill` has no more input.
// Anything the program throws (other than End) passes through.
HeadlessOutcome runHeadless(int widthPixels, int heightPixels, const Program& program, const Refill& refill,
                            FrameHandler onFrame = {});

}  // namespace rt
