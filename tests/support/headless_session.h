#pragma once
// The headless loop driven a step at a time, for tests written in a linear
// style: the program runs on a thread of its own inside rt::runHeadless, and
// each call here hands it one input and returns once the program has taken
// it and is idle again, so exactly one of the two ever runs and a test reads
// and writes the game's state between two calls:
//
//   HeadlessSession s(800, 600, korvanth::runGame);
//   s.wait(100); s.key(rt::keys::kUp); s.click("frmIntro"); s.onProgram([&] { ... });
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "runtime/forms/app.h"
#include "runtime/headless/headless.h"
#include "runtime/input/timed_input.h"

namespace testsupport {

class HeadlessSession {
 public:
  HeadlessSession(int widthPixels, int heightPixels, rt::Program program);
  ~HeadlessSession();
  HeadlessSession(const HeadlessSession&) = delete;
  HeadlessSession& operator=(const HeadlessSession&) = delete;

  // Each hands the program one input and returns once it has taken it (or
  // has finished). Anything the program threw is thrown here.
  void wait(std::int64_t ms);
  void key(rt::Integer keyCode) { send(rt::TimedInput::key(t_, keyCode)); }
  void click(const std::string& target) { send(rt::TimedInput::click(t_, target)); }
  // Runs `fn` on the program's thread, between events.
  void onProgram(std::function<void()> fn) { send(rt::TimedInput::callAt(t_, std::move(fn))); }

  rt::App& app();
  bool ended() const { return outcome_.ended; }  // End ran (or a close request)
  bool finished() const { return finished_; }    // the program returned or ended

 private:
  void send(rt::TimedInput input);
  bool awaitInput(std::deque<rt::TimedInput>& queue);  // the program's side
  void rethrowProgramError();

  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<rt::TimedInput> incoming_;
  rt::App app_;  // outlives the program, for the test to look at after
  std::int64_t t_ = 0;  // the time the inputs sent so far reach
  bool busy_ = true;    // the program is running (not waiting for input)
  bool closing_ = false;
  bool finished_ = false;
  rt::HeadlessOutcome outcome_;
  std::exception_ptr error_;  // what the program threw, handed to the test
  std::thread thread_;
};

}  // namespace testsupport
