/*
 * Runs the program on its own thread and passes control back and forth through busy_, guarded by
 * one mutex and condition variable. The test pushes an input and waits for busy_ to fall; the
 * program's input callback clears busy_ and sleeps until inputs arrive or closing_ is set.
 * Anything the program throws is stored and rethrown on the test's thread by the next call.
 */
#include "tests/support/headless_session.h"

#include <utility>

namespace testsupport {

HeadlessSession::HeadlessSession(int widthPixels, int heightPixels, rt::Program program)
    : app_(widthPixels, heightPixels) {
  thread_ = std::thread([this, program = std::move(program)] {
    rt::HeadlessOutcome outcome;
    std::exception_ptr error;
    try {
      outcome = rt::runHeadless(app_, program, [this](std::deque<rt::TimedInput>& queue) { return awaitInput(queue); });
    } catch (...) {
      error = std::current_exception();  // the test rethrows it
    }
    std::lock_guard lock(mutex_);
    outcome_ = outcome;
    error_ = error;
    finished_ = true;
    busy_ = false;
    cv_.notify_all();
  });
  bool finished;
  {
    std::unique_lock lock(mutex_);
    // Blocks until the program first asks for input or has finished, so the session is idle before
    // the constructor returns.
    cv_.wait(lock, [this] { return !busy_; });
    finished = finished_;
  }
  // A program that threw before its first wait has ended: join its thread
  // before the error leaves the constructor.
  if (finished) thread_.join();
  rethrowProgramError();
}

HeadlessSession::~HeadlessSession() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
    cv_.notify_all();
  }
  if (thread_.joinable()) thread_.join();
}

rt::App& HeadlessSession::app() { return app_; }

void HeadlessSession::wait(std::int64_t ms) {
  // t_ is absolute time, so wait(100) then wait(50) sends a wait that reaches 150.
  t_ += ms;
  send(rt::TimedInput::wait(t_));
}

void HeadlessSession::send(rt::TimedInput input) {
  {
    std::unique_lock lock(mutex_);
    // Once the program has ended nothing can take the input, so the call returns without waiting.
    if (finished_) return;
    incoming_.push_back(std::move(input));
    busy_ = true;
    cv_.notify_all();
    cv_.wait(lock, [this] { return !busy_; });
  }
  rethrowProgramError();
}

bool HeadlessSession::awaitInput(std::deque<rt::TimedInput>& queue) {
  std::unique_lock lock(mutex_);
  busy_ = false;
  cv_.notify_all();
  cv_.wait(lock, [this] { return !incoming_.empty() || closing_; });
  if (closing_) return false;
  for (rt::TimedInput& in : incoming_) queue.push_back(std::move(in));
  incoming_.clear();
  return true;
}

void HeadlessSession::rethrowProgramError() {
  std::exception_ptr e;
  {
    std::lock_guard lock(mutex_);
    e = std::exchange(error_, nullptr);
  }
  if (e) std::rethrow_exception(e);
}

}  // namespace testsupport
