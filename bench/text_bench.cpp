// The growing title: one label "Korvanth" in Impact at 10, 400 and 2000
// points, centred near the top of a 960 x 540 frame. The compositor draws
// glyph outlines straight into the frame, clipped to it; the plain way
// renders the whole string into one bitmap and copies the visible part. A
// plain copy of a frame is timed too, for scale. A table of medians closes.
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "runtime/forms/app.h"
#include "runtime/drawing/compose.h"
#include "runtime/drawing/raster_canvas.h"
#include "runtime/forms/form.h"
#include "runtime/text/text.h"
#include "bench/naive_text.h"

namespace {

constexpr int kWidth = 960, kHeight = 540;
constexpr rt::Colour kBack = 0x200000;  // dark blue
constexpr rt::Colour kTitle = 0x00A0FF;  // orange
const float kSizes[] = {10, 400, 2000};

// Per-iteration times in microseconds, by benchmark name.
std::map<std::string, std::vector<double>> gSamples;

class Stopwatch {
 public:
  explicit Stopwatch(std::vector<double>& samples) : samples_(samples), start_(std::chrono::steady_clock::now()) {}
  ~Stopwatch() {
    auto d = std::chrono::steady_clock::now() - start_;
    samples_.push_back(std::chrono::duration<double, std::micro>(d).count());
  }

 private:
  std::vector<double>& samples_;
  std::chrono::steady_clock::time_point start_;
};

struct TitleScene {
  rt::App app{kWidth, kHeight};
  rt::Form form{app, "frmTitle"};
  rt::Label lblTitle{form, "lblTitle"};

  explicit TitleScene(float points) {
    form.Width = app.ScreenWidth();
    form.Height = app.ScreenHeight();
    form.BackColor = kBack;
    lblTitle.AutoSize = true;
    lblTitle.Transparent = true;
    lblTitle.ForeColor = kTitle;
    lblTitle.setFont({"Impact", points, false});
    lblTitle.setCaption("Korvanth");
    // Centred on (480, 135): at 2000 points it is many screens wide and tall.
    lblTitle.Left = 480.0f * rt::kTwipsPerPixel - lblTitle.Width / 2;
    lblTitle.Top = 135.0f * rt::kTwipsPerPixel - lblTitle.Height / 2;
    form.setDrawOrder({&lblTitle});
  }
};

// The plain way (bench/naive_text.h): the background, then the whole title
// rendered into one bitmap and the part on screen laid over the frame.
void composeNaive(const TitleScene& scene, rt::FrameBuffer& out, std::vector<std::uint8_t>& bitmap) {
  if (out.width != kWidth || out.height != kHeight) out.resize(kWidth, kHeight);
  // The background as the compositor lays it: one row, then row copies.
  std::fill(out.pixels.begin(), out.pixels.begin() + kWidth, rt::pixelOf(kBack));
  for (int y = 1; y < kHeight; ++y)
    std::memcpy(out.pixels.data() + static_cast<std::size_t>(y) * kWidth, out.pixels.data(), kWidth * 4);
  drawLabelWhole(scene.lblTitle, out, bitmap);
}

std::string name(const char* way, float points) {
  return std::string("title/") + way + "/" + std::to_string(static_cast<int>(points)) + "pt";
}

void benchOurs(benchmark::State& state, float points) {
  TitleScene scene(points);
  rt::FrameBuffer frame;
  auto& samples = gSamples[name("outline", points)];
  for (auto _ : state) {
    Stopwatch watch(samples);
    rt::composeForm(scene.form, frame);
    benchmark::DoNotOptimize(frame.pixels.data());
  }
}

void benchNaive(benchmark::State& state, float points) {
  TitleScene scene(points);
  rt::FrameBuffer frame;
  std::vector<std::uint8_t> bitmap;
  auto& samples = gSamples[name("whole-bitmap", points)];
  for (auto _ : state) {
    Stopwatch watch(samples);
    composeNaive(scene, frame, bitmap);
    benchmark::DoNotOptimize(frame.pixels.data());
  }
  state.counters["bitmap_kB"] = static_cast<double>(bitmap.size()) / 1e3;
}

void benchFrameCopy(benchmark::State& state) {
  std::vector<std::uint32_t> from(static_cast<std::size_t>(kWidth) * kHeight, 0x123456), to(from.size());
  auto& samples = gSamples["frame-copy"];
  for (auto _ : state) {
    Stopwatch watch(samples);
    std::copy(from.begin(), from.end(), to.begin());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// How far apart the two ways draw the same text: only anti-aliased edge
// pixels should differ (the plain way places glyphs on whole pixels).
int pixelsApart(float points) {
  TitleScene scene(points);
  rt::FrameBuffer ours, naive;
  std::vector<std::uint8_t> bitmap;
  rt::composeForm(scene.form, ours);
  composeNaive(scene, naive, bitmap);
  int n = 0;
  for (std::size_t i = 0; i < ours.pixels.size(); ++i)
    for (int s = 0; s <= 16; s += 8)
      if (std::abs(static_cast<int>((ours.pixels[i] >> s) & 0xFF) - static_cast<int>((naive.pixels[i] >> s) & 0xFF)) >
          64) {
        ++n;
        break;
      }
  return n;
}

void printTable() {
  std::printf("\nMedian time per 960x540 frame (microseconds)\n");
  std::printf("%8s %14s %14s %10s %16s\n", "size", "outline", "whole-bitmap", "ratio", "edge pixels >64");
  for (float points : kSizes) {
    auto ours = gSamples.find(name("outline", points)), naive = gSamples.find(name("whole-bitmap", points));
    if (ours == gSamples.end() || naive == gSamples.end()) continue;
    double o = median(ours->second), n = median(naive->second);
    std::printf("%6dpt %14.1f %14.1f %9.1fx %16d\n", static_cast<int>(points), o, n, o > 0 ? n / o : 0.0,
                pixelsApart(points));
  }
  if (auto copy = gSamples.find("frame-copy"); copy != gSamples.end())
    std::printf("%8s %14.1f   (plain copy of one 32-bit frame)\n", "copy", median(copy->second));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  for (float points : kSizes) {
    benchmark::RegisterBenchmark(name("outline", points).c_str(), benchOurs, points)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(name("whole-bitmap", points).c_str(), benchNaive, points)
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::RegisterBenchmark("frame-copy", benchFrameCopy)->Unit(benchmark::kMicrosecond);
  benchmark::RunSpecifiedBenchmarks();
  printTable();
  benchmark::Shutdown();
  return 0;
}
