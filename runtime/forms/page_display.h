#pragma once
// The logical display of the game in a web page, and where its frame stands
// on the page. A page on a desktop keeps the window's rule (layoutForScreen)
// wherever that shows the whole battle; a page too small for it, or on a
// touch screen, chooses differently. Pure arithmetic, no browser.
//
// - A desktop page: the window's rule on the viewport's device pixels, with
//   the scale lowered until the display is at least kPageMinWidth x
//   kPageMinHeight; where even one device pixel a logical pixel is too
//   small, the display is that minimum (the viewport's shape kept) shrunk
//   to fit. The frame is enlarged by the largest whole number that fits.
// - A touch screen: a square display that stays the same when the device
//   turns. Its side is the screen's short side, but never more than the
//   long side less room for a thumb's controls on either side; the scale
//   is the window's rule on that side (the largest whole number leaving at
//   least 540 logical pixels), never under kPageMinWidth. The square stands
//   at the top of a portrait page, the controls under it, and in the middle
//   of a landscape one, the controls beside it. It is enlarged by a whole
//   number of device pixels where that fills at least three quarters of the
//   room (the browser's bars may take a little of it), else fitted to it.
#include "runtime/forms/display.h"

namespace rt {

// What the battle needs to be seen whole: the formation's full width (it
// reaches 490 pixels) and the ship's start above the status panel's
// bottom (the ship reaches 366 pixels down).
constexpr int kPageMinWidth = 540;
constexpr int kPageMinHeight = 400;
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
  int scale = 0;   // device pixels a logical pixel; 0 when fitted, not whole
  bool operator==(const PagePlacement&) const = default;
};

// The logical display a game in the page has for its whole run.
DisplayLayout layoutForPage(const PageView& view);

// Where a frame of logicalWidth x logicalHeight stands on the page now.
PagePlacement placeOnPage(const PageView& view, int logicalWidth, int logicalHeight);

}  // namespace rt
