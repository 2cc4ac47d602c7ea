#pragma once
// The headless backend: no window, a virtual clock that moves only when the
// driver says so. The program runs on its own thread and the driver hands it
// one input at a time, waiting until it is idle again, so exactly one of the
// two ever runs: the game sees the same single-threaded world as in a window.
//
//   HeadlessSession s(800, 600, [](rt::App& app) { ... create forms, app.run ... });
//   s.wait(100); s.key(38); s.click("frmIntro"); s.onProgram([&] { ... });
#include <condition_variable>
#include <exception>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "runtime/app.h"

namespace rt {

struct Input {
  enum Kind { Wait, Key, Click, Call, Quit } kind = Wait;
  std::int64_t ms = 0;    // Wait
  Integer keyCode = 0;    // Key
  std::string target;     // Click: a control's or the form's name
  std::function<void()> call;
};

class HeadlessSession {
 public:
  using Program = std::function<void(App&)>;
  HeadlessSession(int widthPixels, int heightPixels, Program program);
  ~HeadlessSession();

  void wait(std::int64_t ms);
  void key(Integer keyCode);
  void click(const std::string& target);
  // Runs `fn` on the program's thread, between events.
  void onProgram(std::function<void()> fn);

  App& app() { return app_; }
  bool ended() const { return ended_; }   // End ran (or a close request)
  bool finished() const { return finished_; }  // the program returned or ended

 private:
  class Loop;
  void send(Input input);
  void rethrowProgramError();
  Input awaitInput();  // program side
  void process(const Input& input);

  App app_;
  std::unique_ptr<Loop> loop_;
  std::mutex mutex_;
  std::condition_variable cv_;
  std::optional<Input> pending_;
  bool busy_ = true;  // the program is running (not waiting for input)
  bool finished_ = false;
  bool ended_ = false;
  std::exception_ptr error_;  // what the program threw, handed to the driver
  std::thread thread_;
};

}  // namespace rt
