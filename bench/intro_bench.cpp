// korvanth-intro-bench [W H]: the intro's compose time over one full cycle
// of the title (from 9 points to the reset, up to five screens high or 2000
// points), a frame after every title tick, drawn by the compositor (glyph
// outlines straight into the frame, clipped) and, in the same run, the plain
// way (the same frame with the title rendered whole into one bitmap first);
// then the compositor alone over the same cycle at 60 frames a second, as a
// window or a page composes it (about six frames to a title tick, the story
// moving at each).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <vector>

#include "battle/program.h"
#include "bench/naive_text.h"
#include "intro/frm_intro.h"
#include "runtime/drawing/compose.h"
#include "runtime/headless/headless.h"

namespace {

double microseconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::micro>(d).count();
}

struct Figures {
  std::vector<double> samples;
  void print(const char* way) {
    std::sort(samples.begin(), samples.end());
    std::printf("  %-22s median %8.1f us   worst %9.1f us\n", way, samples[samples.size() / 2], samples.back());
  }
};

// The game headless from its start, `call` run at each time on the game's
// clock (ms) that `nextMs` gives, until it gives a negative one.
template <typename Next, typename Call>
void runCalling(int width, int height, rt::App*& app, Next nextMs, Call call) {
  rt::runHeadless(
      width, height,
      [&](rt::App& a) {
        app = &a;
        korvanth::runGame(a);
      },
      [&](std::deque<rt::TimedInput>& queue) {
        const std::int64_t at = nextMs();
        if (at < 0) return false;
        queue.push_back(rt::TimedInput::callAt(at, call));
        return true;
      });
}

}  // namespace

int main(int argc, char** argv) {
  const int width = argc > 2 ? std::atoi(argv[1]) : 960, height = argc > 2 ? std::atoi(argv[2]) : 540;
  Figures ours, plain, atTen;
  rt::FrameBuffer frame;
  std::vector<std::uint8_t> bitmap;
  int ticks = 0, largest = 0;
  bool grown = false, done = false;
  rt::App* app = nullptr;
  // A frame after every title tick (the title's timer ticks every 100 ms),
  // until the title has grown and been reset once.
  auto measure = [&] {
    auto* intro = static_cast<korvanth::FrmIntro*>(app->findForm("frmIntro"));
    largest = std::max<int>(largest, intro->TitleSize);
    if (intro->TitleSize > 8) grown = true;
    if (grown && intro->TitleSize == 8) done = true;  // the reset closes the cycle
    auto t0 = std::chrono::steady_clock::now();
    rt::composeForm(*intro, frame);
    auto t1 = std::chrono::steady_clock::now();
    intro->lblTitle.Visible = false;
    rt::composeForm(*intro, frame);
    drawLabelWhole(intro->lblTitle, frame, bitmap);
    intro->lblTitle.Visible = true;
    auto t2 = std::chrono::steady_clock::now();
    ours.samples.push_back(microseconds(t1 - t0));
    plain.samples.push_back(microseconds(t2 - t1));
    if (intro->TitleSize <= 10) atTen.samples.push_back(microseconds(t1 - t0));
  };
  runCalling(width, height, app, [&]() -> std::int64_t { return done || ticks >= 1000 ? -1 : ++ticks * 100; },
             measure);
  std::printf("intro at %d x %d, one title cycle: %d title ticks, largest title %d pt\n", width, height, ticks, largest);
  ours.print("compositor:");
  plain.print("whole-string bitmap:");
  atTen.print("compositor at 8-10 pt:");

  // The same cycle at 60 frames a second: the frames due by each millisecond
  // composed as a window composes them.
  Figures everyFrame;
  int frames = 0;
  grown = done = false;
  auto composeFrame = [&] {
    auto* intro = static_cast<korvanth::FrmIntro*>(app->findForm("frmIntro"));
    if (intro->TitleSize > 8) grown = true;
    if (grown && intro->TitleSize == 8) done = true;
    auto t0 = std::chrono::steady_clock::now();
    rt::composeForm(*intro, frame);
    everyFrame.samples.push_back(microseconds(std::chrono::steady_clock::now() - t0));
  };
  runCalling(width, height, app,
             [&]() -> std::int64_t { return done || frames >= 60 * 100 ? -1 : ++frames * 1000 / 60; },
             composeFrame);
  std::printf("the same cycle at 60 frames a second: %d frames\n", frames);
  everyFrame.print("compositor:");
  return 0;
}
