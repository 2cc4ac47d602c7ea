#pragma once
// A screenshot of the whole screen with the game full screen on it: its
// pixels, where the game's logical display lands (the same arithmetic the
// window uses), and the blobs of pixels of one kind in a part of it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/drawing/compose.h"
#include "runtime/forms/display.h"

namespace e2e {

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// Kinds of pixel a person tells apart at a glance.
bool isBlack(Rgb c);     // the background, or nearly
bool isColoured(Rgb c);  // clearly not grey: a hue one can name
bool isWhite(Rgb c);     // white or a pale grey

// Connected pixels (8 neighbours) of one kind; coordinates in screen pixels.
struct Blob {
  int left = 0, top = 0, right = 0, bottom = 0;  // inclusive
  int pixels = 0;
  Rgb first;  // the colour of its top-left-most pixel
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
  int centreX() const { return (left + right) / 2; }
};

class Screenshot {
 public:
  // False when the file is not a readable PNG.
  bool load(const std::string& path);

  int width() const { return frame_.width; }
  int height() const { return frame_.height; }
  const rt::DisplayLayout& layout() const { return layout_; }
  double scale() const;  // screen pixels per logical pixel

  Rgb at(int x, int y) const;  // black outside the picture
  // A rectangle of the logical display, in screen pixels, clipped to the picture.
  rt::Rect toScreen(rt::Rect logical) const;
  // Screen pixels back to logical ones (for reports).
  int logicalX(int x) const;
  int logicalY(int y) const;

  std::vector<Blob> blobs(rt::Rect area, const std::function<bool(Rgb)>& kind) const;
  int count(rt::Rect area, const std::function<bool(Rgb)>& kind) const;
  // The longest unbroken row of pixels of the colour, in screen pixels.
  int longestRun(rt::Rect area, Rgb colour) const;

 private:
  rt::FrameBuffer frame_;
  rt::DisplayLayout layout_;
};

}  // namespace e2e
