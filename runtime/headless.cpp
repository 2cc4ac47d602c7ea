#include "runtime/headless.h"

#include <utility>

#include "runtime/form.h"

namespace rt {
namespace {
struct InputClosed {};  // the session is going away: unwind the program
}  // namespace

class HeadlessSession::Loop : public Backend {
 public:
  explicit Loop(HeadlessSession& s) : s_(s) {}
  void runUntil(App&, const std::function<bool()>& done) override {
    while (!done()) s_.process(s_.awaitInput());
  }

 private:
  HeadlessSession& s_;
};

HeadlessSession::HeadlessSession(int widthPixels, int heightPixels, Program program)
    : app_(widthPixels, heightPixels), loop_(std::make_unique<Loop>(*this)) {
  app_.setBackend(loop_.get());
  thread_ = std::thread([this, program = std::move(program)] {
    bool ended = false;
    std::exception_ptr error;
    try {
      program(app_);
    } catch (const ProgramEnd&) {
      ended = true;
    } catch (const InputClosed&) {
    } catch (...) {
      error = std::current_exception();  // the driver rethrows it
    }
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
    cv_.wait(lock, [this] { return !busy_; });
    finished = finished_;
  }
  // A program that threw before its first wait has ended: join its thread
  // before the error leaves the constructor.
  if (finished) thread_.join();
  rethrowProgramError();
}

void HeadlessSession::rethrowProgramError() {
  std::exception_ptr e;
  {
    std::lock_guard lock(mutex_);
    e = std::exchange(error_, nullptr);
  }
  if (e) std::rethrow_exception(e);
}

HeadlessSession::~HeadlessSession() {
  {
    std::unique_lock lock(mutex_);
    if (!finished_) {
      Input quit;
      quit.kind = Input::Quit;
      pending_ = std::move(quit);
      busy_ = true;
      cv_.notify_all();
    }
  }
  if (thread_.joinable()) thread_.join();
}

void HeadlessSession::send(Input input) {
  {
    std::unique_lock lock(mutex_);
    if (finished_) return;
    pending_ = std::move(input);
    busy_ = true;
    cv_.notify_all();
    cv_.wait(lock, [this] { return !busy_; });
  }
  rethrowProgramError();
}

Input HeadlessSession::awaitInput() {
  std::unique_lock lock(mutex_);
  busy_ = false;
  cv_.notify_all();
  cv_.wait(lock, [this] { return pending_.has_value(); });
  Input in = std::move(*pending_);
  pending_.reset();
  if (in.kind == Input::Quit) throw InputClosed{};
  return in;
}

void HeadlessSession::process(const Input& in) {
  switch (in.kind) {
    case Input::Wait:
      app_.scheduler().advanceTo(app_.now() + in.ms);
      break;
    case Input::Key:
      if (Form* f = app_.activeForm()) f->deliverKey(in.keyCode, 0);
      break;
    case Input::Click:
      for (Form* f : app_.forms())
        if (f == app_.activeForm()) {
          f->clickNamed(in.target);
          break;
        }
      break;
    case Input::Call:
      in.call();
      break;
    case Input::Quit:
      break;
  }
}

void HeadlessSession::wait(std::int64_t ms) {
  Input in;
  in.ms = ms;
  send(std::move(in));
}
void HeadlessSession::key(Integer keyCode) {
  Input in;
  in.kind = Input::Key;
  in.keyCode = keyCode;
  send(std::move(in));
}
void HeadlessSession::click(const std::string& target) {
  Input in;
  in.kind = Input::Click;
  in.target = target;
  send(std::move(in));
}
void HeadlessSession::onProgram(std::function<void()> fn) {
  Input in;
  in.kind = Input::Call;
  in.call = std::move(fn);
  send(std::move(in));
}

}  // namespace rt
