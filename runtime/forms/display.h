#pragma once
// The logical display: what size the game sees on a screen of a given size,
// and where its frame lands on that screen. Pure arithmetic, no window.
#include <optional>
#include <string>
#include <utility>

namespace rt {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Rect&) const = default;
};

// A rectangle of the logical display, named as the program and a page's own
// scripts name it.
struct NamedRect {
  std::string name;
  Rect rect;  // logical pixels
};

// A logical size in pixels.
struct Size {
  int width = 0, height = 0;
  bool operator==(const Size&) const = default;
};

// A frame of the logical size shown on an output at the largest scale that
// fits it, centred; the rest of the output stays black.
struct Placement {
  double scale = 1;  // output pixels a logical pixel, a real number
  // The whole enlargement that sharp scaling makes first: ceil(scale), at
  // least 1. At a whole scale the frame is shown enlarged by it alone.
  int enlarge = 1;
  Rect dest;  // in output pixels
  // Each logical pixel shows as an enlarge x enlarge block, nothing blended.
  bool whole() const;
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
// fall further every tick until its 16-bit row overflowed.
constexpr int kMinLogicalWidth = 8;
constexpr int kMinLogicalHeight = 8;
// Logical pixels on the screen's short side: every screen shows the game at
// the same size, whatever its pixel count.
constexpr int kShortSideLines = 540;

// The logical display for a full screen of physicalWidth x physicalHeight
// pixels (the drawable's size, so high-DPI screens count their real pixels):
// kShortSideLines on the short side and the screen's shape, within the caps,
// shown at the scale that fills the short side. A program whose form needs
// more than that (`least`, its design size) gets more lines on the short
// side, so that the display is at least that large where the caps allow.
DisplayLayout layoutForScreen(int physicalWidth, int physicalHeight, Size least = {});

// The largest enlargement (a real number) of a logicalWidth x logicalHeight
// frame that fits the output, centred: the limiting side filled exactly.
Placement placeFrame(int outputWidth, int outputHeight, int logicalWidth, int logicalHeight);

// The logical pixel under the point (x, y) of a window windowWidth x
// windowHeight points large whose output is outputWidth x outputHeight pixels
// (more than its points on a high-DPI screen), the frame placed on it as
// placeFrame says; nothing on the black border around the frame. The pixel
// is the one whose colour the point shows most of.
std::optional<std::pair<int, int>> logicalPixelAt(const DisplayLayout& layout, int windowWidth, int windowHeight,
                                                  int outputWidth, int outputHeight, int x, int y);

}  // namespace rt
