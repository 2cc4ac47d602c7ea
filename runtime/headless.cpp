/*
 * Runs a program with no window, against a virtual clock that moves only through Wait inputs.
 * HeadlessLoop is the backend: its runUntil takes queued inputs one at a time until the wait's
 * condition holds, asking its fill function for more whenever the queue is empty. HeadlessSession
 * runs the program on a thread of its own and passes control back and forth with the driver
 * through busy_, under one mutex and condition variable, so only one side runs at a time.
 * runHeadless instead runs the program on the calling thread with a refill function.
 */
#include "runtime/headless.h"

#include <utility>

#include "runtime/form.h"

namespace rt {
namespace {
// Thrown from runUntil when fill has no more input, and caught at the top of both run paths, so
// the program unwinds without this counting as an error.
struct InputClosed {};  // no more input: unwind the program
}  // namespace

// The one loop of the headless backend: the program takes its inputs from
// the queue one at a time, and asks `fill` for more when it runs dry.
class HeadlessLoop : public Backend {
 public:
  using Fill = std::function<bool(std::deque<Input>&)>;
  HeadlessLoop(int widthPixels, int heightPixels, Fill fill, FrameHandler onFrame)
      : app(widthPixels, heightPixels), fill_(std::move(fill)), onFrame_(std::move(onFrame)) {
    app.setBackend(this);
  }

  // A modal wait (or the program's main loop) ends between two inputs.
  void runUntil(App&, const std::function<bool()>& done) override {
    while (!done()) {
      // A fill that returns true but appends nothing is simply asked again.
      while (queue_.empty())
        if (!fill_(queue_)) throw InputClosed{};
      Input in = std::move(queue_.front());
      queue_.pop_front();
      process(in);
    }
  }

  App app;

 private:
  void process(Input& in) {
    switch (in.kind) {
      case Input::Wait:
        // The wait is measured from the app's current clock: at 100 with ms 50, every tick due by
        // 150 runs and the clock ends at 150.
        app.scheduler().advanceTo(app.now() + in.ms);
        break;
      case Input::Key:
        if (Form* f = app.activeForm()) f->deliverKey(in.keyCode, 0);
        break;
      case Input::Click:
        if (Form* f = app.activeForm()) f->clickNamed(in.target);
        break;
      case Input::Frame:
        if (onFrame_) onFrame_(app);
        break;
      case Input::Call:
        in.call();
        break;
    }
  }

  std::deque<Input> queue_;
  Fill fill_;
  FrameHandler onFrame_;
};

HeadlessSession::HeadlessSession(int widthPixels, int heightPixels, Program program, FrameHandler onFrame)
    : loop_(std::make_unique<HeadlessLoop>(
          widthPixels, heightPixels, [this](std::deque<Input>& queue) { return awaitBatch(queue); },
          std::move(onFrame))) {
  // ProgramEnd marks the session ended, InputClosed just stops it, and any other exception is kept
  // for the driver.
  thread_ = std::thread([this, program = std::move(program)] {
    bool ended = false;
    std::exception_ptr error;
    try {
      program(loop_->app);
    } catch (const ProgramEnd&) {
      ended = true;
    } catch (const InputClosed&) {
    } catch (...) {
      error = std::current_exception();  // the driver rethrows it
    }
    // Setting busy_ to false and finished_ to true wakes a driver blocked in the constructor or in
    // send.
    std::lock_guard lock(mutex_);
    ended_ = ended;
    error_ = error;
    finished_ = true;
    busy_ = false;
    cv_.notify_all();
  });
  bool finished;
  {
    std::unique_lock lock(mutex_);
    // The constructor returns only once the program first waits for input (awaitBatch clears
    // busy_) or has finished.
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
    // closing_ makes awaitBatch return false, so runUntil throws InputClosed and the program
    // thread unwinds before the join.
    closing_ = true;
    cv_.notify_all();
  }
  if (thread_.joinable()) thread_.join();
}

App& HeadlessSession::app() { return loop_->app; }

void HeadlessSession::send(std::vector<Input> batch) {
  {
    std::unique_lock lock(mutex_);
    // After the program has finished, or with an empty batch, there is nothing to wait for, so
    // send returns at once.
    if (finished_ || batch.empty()) return;
    for (Input& in : batch) incoming_.push_back(std::move(in));
    busy_ = true;
    cv_.notify_all();
    // This blocks until the program has drained the queue and is back in awaitBatch, or has
    // finished.
    cv_.wait(lock, [this] { return !busy_; });
  }
  rethrowProgramError();
}

void HeadlessSession::sendOne(Input input) {
  std::vector<Input> batch;
  batch.push_back(std::move(input));
  send(std::move(batch));
}

bool HeadlessSession::awaitBatch(std::deque<Input>& queue) {
  std::unique_lock lock(mutex_);
  // Clearing busy_ here is the hand-back that releases the driver waiting in the constructor or in
  // send.
  busy_ = false;
  cv_.notify_all();
  cv_.wait(lock, [this] { return !incoming_.empty() || closing_; });
  if (closing_) return false;
  for (Input& in : incoming_) queue.push_back(std::move(in));
  incoming_.clear();
  return true;
}

void HeadlessSession::rethrowProgramError() {
  std::exception_ptr e;
  {
    std::lock_guard lock(mutex_);
    // Exchanging with nullptr clears the stored error, so each error is rethrown only once.
    e = std::exchange(error_, nullptr);
  }
  if (e) std::rethrow_exception(e);
}

HeadlessOutcome runHeadless(int widthPixels, int heightPixels, const Program& program, const Refill& refill,
                            FrameHandler onFrame) {
  // With no second thread, refill is called directly whenever the queue runs dry.
  HeadlessLoop loop(widthPixels, heightPixels, refill, std::move(onFrame));
  HeadlessOutcome outcome;
  try {
    program(loop.app);
  } catch (const ProgramEnd&) {
    outcome.ended = true;
  } catch (const InputClosed&) {
  }
  outcome.finalMs = loop.app.now();
  return outcome;
}

}  // namespace rt
