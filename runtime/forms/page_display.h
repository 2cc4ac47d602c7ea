#pragma once
// The logical display of the game in a web page, and where its frame stands
// on the page. Pure arithmetic, no browser.
//
// - A desktop page: the window's rule (layoutForScreen) on the viewport's
//   device pixels, shown at the largest scale that fits it; when the
//   browser's window, its zoom or its full screen change later, the same
//   display is placed again by the same rule.
// - A touch screen: a square display that stays the same when the device
//   turns, the window's rule on a square. The square stands at the top of a
//   portrait page, the controls under it, and in the middle of a landscape
//   one, the controls beside it, never wider than the long side less room
//   for a thumb's controls on either side.
#include "runtime/forms/display.h"

namespace rt {

// On a touch screen: the room, in CSS pixels, a thumb's controls take
// beside the game.
constexpr double kThumbRoom = 120;

// A rectangle in CSS pixels.
struct CssRect {
  double x = 0, y = 0, w = 0, h = 0;
  bool operator==(const CssRect&) const = default;
};

struct PageView {
  double width = 0, height = 0;              // the viewport, CSS pixels
  double ratio = 1;                          // device pixels per CSS pixel
  double top = 0, right = 0, bottom = 0, left = 0;  // safe-area insets (notch, corners), CSS pixels
  double screenWidth = 0, screenHeight = 0;  // the whole screen, CSS pixels
  bool touch = false;                        // a touch screen is the main pointer
};

struct PagePlacement {
  CssRect canvas;  // where the canvas stands, CSS pixels
  Placement at;    // the same in device pixels, with its scale
  bool operator==(const PagePlacement&) const = default;
};

// The logical display a game in the page has for its whole run; `least` is
// the program's form's design size (layoutForScreen).
DisplayLayout layoutForPage(const PageView& view, Size least = {});

// Where a frame of logicalWidth x logicalHeight stands on the page now.
PagePlacement placeOnPage(const PageView& view, int logicalWidth, int logicalHeight);

}  // namespace rt
