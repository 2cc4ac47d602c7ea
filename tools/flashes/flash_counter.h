#pragma once
// Counts the flashes a run of frames shows, general and red, by the
// thresholds the web's accessibility guidelines (WCAG 2.2, "three flashes or
// below threshold") and players' health guidelines hold screens to:
//
// - A general transition is a change in relative luminance of 10 % or more
//   of white where the darker state is below 0.80; a red transition is one
//   involving a saturated red (R/(R+G+B) >= 0.8, with R, G, B the linear
//   components that luminance is made of) with a change of more than 20 in
//   (R - G - B) * 320 (negative values count as 0).
// - A pixel's transitions are found by following its value from extreme to
//   extreme, so that a change spread over several frames counts once.
// - A flash is a pair of opposing transitions over a combined area of at
//   least a quarter of a 10-degree field of view, anywhere on the frame:
//   the pixels that brighten together make one transition, those that
//   darken together another (both at once, a pattern reversed, count as
//   one), and a run of transitions one way counts once.
// - Every one-second run of frames is looked at, in every place of the
//   field; the worst is what counts, and more than three flashes in it fail.
//
// The field of view: the player is taken to sit where a 10-degree field
// covers 341 x 256 pixels of a 1024 x 768 screen (the guidelines' typical
// viewing distance), so about two and a half screen heights away from any
// screen: the field is 4/9 of the frame's short side wide and 1/3 of it
// high, whatever the frame's resolution, since a logical pixel is enlarged
// to fill the screen.
#include <cstdint>
#include <span>
#include <vector>

namespace flashes {

// More than this many flashes in any one second fails.
inline constexpr double kMostFlashesPerSecond = 3.0;

// The 10-degree field of view on a frame, and where it is tried.
struct Field {
  int width = 0, height = 0;  // pixels
  int step = 1;               // tried at every step-th pixel across and down
  // The pixels that must change together for a transition to count.
  std::int64_t flashArea() const { return (static_cast<std::int64_t>(width) * height + 3) / 4; }
};
Field fieldFor(int frameWidth, int frameHeight);

// The worst second found, of one kind of flash.
struct Worst {
  int transitions = 0;
  double flashes() const { return transitions / 2.0; }
  std::int64_t lastFrame = -1;  // the second is this frame and those before it; -1: no transition at all
  int x = 0, y = 0;             // the field's top left corner there
};

class FlashCounter {
 public:
  // Frames of width x height pixels, `framesPerSecond` (1 to 64) of them a second.
  FlashCounter(int width, int height, int framesPerSecond = 60);

  // The next frame: width x height pixels, row by row, each red, green
  // and blue bytes in turn.
  void addFrame(std::span<const std::uint8_t> rgb);

  std::int64_t frames() const { return frames_; }
  int framesPerSecond() const { return fps_; }
  const Field& field() const { return field_; }
  const Worst& general() const { return general_; }
  const Worst& red() const { return red_; }
  bool passes() const {
    return general_.flashes() <= kMostFlashesPerSecond && red_.flashes() <= kMostFlashesPerSecond;
  }

  // A pixel's value followed from extreme to extreme (public for the tests).
  struct Track {
    float low = 0, high = 0;
    std::int8_t direction = 0;  // +1 after a rise, -1 after a fall, 0 before either
  };

 private:
  // The transitions of one kind in every place of the field.
  struct Places {
    std::vector<std::uint64_t> rises, falls;  // a bit a frame, the latest lowest
    std::vector<std::uint8_t> last;           // the last transition: 0 none, 1 rise, 2 fall, 3 both
  };
  void countPlaces(const std::vector<std::int32_t>* riseSums, const std::vector<std::int32_t>* fallSums,
                   Places& places, Worst& worst);
  std::int32_t sumAt(const std::vector<std::int32_t>& sums, int x, int y) const;

  int width_, height_, fps_;
  Field field_;
  int placesAcross_, placesDown_;
  std::int64_t frames_ = 0;
  std::vector<std::uint8_t> previous_;
  std::vector<Track> luminance_, redness_;
  // Per frame: a summed-area table of the pixels that rose or fell.
  std::vector<std::uint8_t> events_;  // bits: 1 luminance rise, 2 fall, 4 red rise, 8 red fall
  std::vector<std::int32_t> sums_[4];
  Places generalPlaces_, redPlaces_;
  Worst general_, red_;
};

// One step of a pixel's track: +1 when `value` completes a rise, -1 a fall,
// 0 neither. A change counts when it is at least `least` (more than `least`
// when `strictly`), and its darker end is below `darkerBelow`.
int follow(FlashCounter::Track& track, float value, float least, bool strictly, float darkerBelow);

// Relative luminance (0 to 1) and the red measure (R - G - B) * 320 of a
// saturated red, else 0, of an sRGB colour.
float luminanceOf(std::uint8_t r, std::uint8_t g, std::uint8_t b);
float rednessOf(std::uint8_t r, std::uint8_t g, std::uint8_t b);

}  // namespace flashes
