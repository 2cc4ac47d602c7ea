#pragma once
// The logical display: what size the game sees on a screen of a given size,
// and where its frame lands on that screen. Pure arithmetic, no window.
#include <optional>
#include <utility>

namespace rt {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Rect&) const = default;
};

// A frame of the logical size shown on an output, enlarged by a whole
// number and centred; the rest of the output stays black.
struct Placement {
  int scale = 1;  // 0: the output is smaller than the frame, which is shrunk to fit
  Rect dest;      // in output pixels
  bool operator==(const Placement&) const = default;
};

struct DisplayLayout {
  int width = 0, height = 0;  // logical pixels the game sees
  Placement placement;
  bool operator==(const DisplayLayout&) const = default;
};

// Caps that keep every star and dot position of the game inside 16 bits.
constexpr int kMaxLogicalWidth = 2184;
constexpr int kMaxLogicalHeight = 2176;
// The floor: the fastest star's fall (120 twips, 8 pixels). On a display
// shorter than that a wrapped star would still lie past the bottom edge and
// fall further every tick until its 16-bit row overflowed. No real screen is
// that small; a smaller one shows the floor's display shrunk to fit.
constexpr int kMinLogicalWidth = 8;
constexpr int kMinLogicalHeight = 8;
// The scale keeps the logical display at least this tall.
constexpr int kScaledHeight = 540;

// The logical display for a full screen of physicalWidth x physicalHeight
// pixels (the drawable's size, so high-DPI screens count their real pixels),
// never under the floor nor over the caps.
DisplayLayout layoutForScreen(int physicalWidth, int physicalHeight);

// The largest whole-number enlargement of a logicalWidth x logicalHeight
// frame that fits the output, centred. A window made smaller than the frame
// still shows all of it, shrunk with its proportions kept.
Placement placeFrame(int outputWidth, int outputHeight, int logicalWidth, int logicalHeight);

// The logical pixel under the point (x, y) of a window windowWidth x
// windowHeight points large whose output is outputWidth x outputHeight pixels
// (more than its points on a high-DPI screen), the frame placed on it as
// `layout` says; nothing on the black border around the frame.
std::optional<std::pair<int, int>> logicalPixelAt(const DisplayLayout& layout, int windowWidth, int windowHeight,
                                                  int outputWidth, int outputHeight, int x, int y);

}  // namespace rt
