// korvanth-timer-accuracy [SECONDS]: the real window backend with a 10 ms, a
// 100 ms and a 500 ms timer on a test form for SECONDS (10) of game time.
// Prints for each timer how many ticks ran (10 s: 1000, 100 and 20, at most
// one off) and how late they ran: the monotonic time at which a tick started
// minus the time it was due, both on the real clock (median, 99th percentile,
// worst). Also checks every frame: each tick due at or before the frame's time
// had run when the frame was composed. Exit status 1 if a count or that check
// fails. A block moves with every 10 ms tick, so frames are made all along.
// Keys typed by xdotool every 200 ms give the input latency: from a key
// event's arrival to the composing of the first frame that shows its effect.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <atomic>
#include <thread>
#include <vector>

#include "runtime/forms/app.h"
#include "runtime/forms/form.h"
#include "runtime/window/run_in_window.h"
#include "runtime/window/window_backend.h"

namespace {

struct Track {
  const char* name;
  int interval;
  std::vector<std::int64_t> latenessNs;
};

class BenchForm : public rt::Form {
 public:
  BenchForm(rt::App& app, rt::WindowBackend& window, Track (&tracks)[3]) : rt::Form(app, "frmBench"), window_(window) {
    Width = app.ScreenWidth();
    Height = app.ScreenHeight();
    BackColor = rt::RGB(16, 16, 48);
    shpBlock.Width = shpBlock.Height = 40 * rt::kTwipsPerPixel;
    shpBlock.FillStyle = 0;
    shpBlock.FillColor = rt::RGB(255, 200, 0);
    setDrawOrder({&shpBlock});
    rt::Timer* timers[3] = {&tmrFast, &tmrTenth, &tmrHalf};
    for (int i = 0; i < 3; ++i) {
      Track& track = tracks[i];
      timers[i]->onTimer = [this, &window, &track] {
        std::int64_t late = rt::WindowBackend::monotonicNs() - window.clock().readingFor(this->app().now());
        track.latenessNs.push_back(late);
        if (track.interval == 10) shpBlock.Left = shpBlock.Left + 60 > Width ? 0 : shpBlock.Left + 60;
      };
    }
    created();
  }

  void KeyDown(rt::Integer, rt::Integer) override {
    keyArrivalNs = window_.lastKeyArrivalNs();
    shpBlock.Top = shpBlock.Top + 300 > Height ? 0 : shpBlock.Top + 300;  // the effect a frame shows
  }
  std::int64_t keyArrivalNs = 0;  // a key whose effect no frame has shown yet

  rt::Timer tmrFast{*this, "tmrFast", rt::DesignInterval{10}};
  rt::Timer tmrTenth{*this, "tmrTenth", rt::DesignInterval{100}};
  rt::Timer tmrHalf{*this, "tmrHalf", rt::DesignInterval{500}};
  rt::Shape shpBlock{*this, "shpBlock"};

 private:
  rt::WindowBackend& window_;
};

double ms(std::int64_t ns) { return static_cast<double>(ns) / 1e6; }

double seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

}  // namespace

int main(int argc, char** argv) {
  double runSeconds = argc > 1 ? std::atof(argv[1]) : 10.0;
  if (runSeconds <= 0) {
    std::fprintf(stderr, "usage: korvanth-timer-accuracy [SECONDS]\n");
    return 2;
  }
  const auto endMs = static_cast<std::int64_t>(runSeconds * 1000);
  Track tracks[3] = {{"10 ms", 10, {}}, {"100 ms", 100, {}}, {"500 ms", 500, {}}};
  std::uint64_t frames = 0, framesWithTicksLeft = 0, framesShown = 0;
  std::int64_t skippedMs = 0;
  bool vsync = false;
  std::vector<std::int64_t> keyLatencyNs;
  std::atomic<bool> typing{true};
  // Keys from outside, as a player's would come.
  std::thread typist([&] {
    while (typing) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      if (typing && std::system("xdotool key a >/dev/null 2>&1") != 0) break;
    }
  });

  int status = rt::runInWindow("timer accuracy", [&](rt::App& app) {
    auto& window = dynamic_cast<rt::WindowBackend&>(*app.backend());
    vsync = window.vsync();
    BenchForm* shown = nullptr;
    window.afterCompose = [&](std::int64_t frameMs) {
      ++frames;
      if (shown && shown->keyArrivalNs != 0) {
        keyLatencyNs.push_back(rt::WindowBackend::monotonicNs() - shown->keyArrivalNs);
        shown->keyArrivalNs = 0;
      }
      std::int64_t next = app.scheduler().nextDue();
      if (next >= 0 && next <= frameMs) ++framesWithTicksLeft;
    };
    BenchForm form(app, window, tracks);
    shown = &form;
    form.Show();
    app.runUntil([&] { return app.now() >= endMs; });
    framesShown = window.framesShown();
    skippedMs = window.clock().skippedMs();
  });
  typing = false;
  typist.join();
  if (status != 0) return status;

  bool ok = framesWithTicksLeft == 0;
  std::printf("timer accuracy over %.1f s of game time (%llu frames shown%s, %lld ms skipped by the stall guard)\n",
              runSeconds, static_cast<unsigned long long>(framesShown), vsync ? ", vsync" : "",
              static_cast<long long>(skippedMs));
  std::printf("%-7s %6s %8s %12s %12s %12s\n", "timer", "ticks", "expected", "median ms", "p99 ms", "max ms");
  for (Track& t : tracks) {
    auto expected = static_cast<long long>(endMs / t.interval);
    auto count = static_cast<long long>(t.latenessNs.size());
    bool countOk = count >= expected - 1 && count <= expected + 1;
    ok = ok && countOk;
    std::sort(t.latenessNs.begin(), t.latenessNs.end());
    auto pick = [&](double q) {
      if (t.latenessNs.empty()) return 0.0;
      auto i = static_cast<std::size_t>(q * static_cast<double>(t.latenessNs.size() - 1) + 0.5);
      return ms(t.latenessNs[i]);
    };
    std::printf("%-7s %6lld %8lld %12.3f %12.3f %12.3f%s\n", t.name, count, expected, pick(0.5), pick(0.99),
                pick(1.0), countOk ? "" : "  COUNT OFF");
  }
  std::printf("every tick due before a frame ran before it was composed: %s (%llu frames checked)\n",
              framesWithTicksLeft == 0 ? "yes" : "NO", static_cast<unsigned long long>(frames));
  std::sort(keyLatencyNs.begin(), keyLatencyNs.end());
  if (keyLatencyNs.empty()) {
    std::printf("input latency: no key arrived (is xdotool installed?)\n");
  } else {
    std::printf("input latency, key arrival to the frame showing it: %zu keys, median %.3f ms, worst %.3f ms\n",
                keyLatencyNs.size(), ms(keyLatencyNs[keyLatencyNs.size() / 2]), ms(keyLatencyNs.back()));
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("CPU: user %.2f s + system %.2f s; peak RSS %.1f MiB\n", seconds(usage.ru_utime),
              seconds(usage.ru_stime), static_cast<double>(usage.ru_maxrss) / 1024.0);
  return ok ? 0 : 1;
}
