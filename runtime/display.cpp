/*
 * Fits a logical frame onto a screen: placeFrame picks a whole-number scale and a centred
 * rectangle, and layoutForScreen picks the logical size from the physical screen.
 */
#include "runtime/display.h"

#include <algorithm>

namespace rt {

Placement placeFrame(int outputWidth, int outputHeight, int logicalWidth, int logicalHeight) {
  Placement p;
  if (logicalWidth <= 0 || logicalHeight <= 0 || outputWidth <= 0 || outputHeight <= 0) {
    p.scale = 1;
    return p;
  }
  // The largest whole multiple both sides allow; 0 when the output is smaller on either side,
  // which takes the fitting branch below.
  p.scale = std::min(outputWidth / logicalWidth, outputHeight / logicalHeight);
  int w, h;
  if (p.scale >= 1) {
    w = logicalWidth * p.scale;
    h = logicalHeight * p.scale;
  } else {
    // Fit the limiting side exactly; 64-bit products keep this exact for any size.
    bool widthLimits = static_cast<long long>(outputWidth) * logicalHeight <=
                       static_cast<long long>(outputHeight) * logicalWidth;
    w = widthLimits ? outputWidth
                    : static_cast<int>(static_cast<long long>(outputHeight) * logicalWidth / logicalHeight);
    h = widthLimits ? static_cast<int>(static_cast<long long>(outputWidth) * logicalHeight / logicalWidth)
                    : outputHeight;
  }
  // Centred, any odd pixel left on the right or bottom: output 1920x1080 with logical 800x600
  // gives scale 1 and dest {560, 240, 800, 600}.
  p.dest = {(outputWidth - w) / 2, (outputHeight - h) / 2, w, h};
  return p;
}

DisplayLayout layoutForScreen(int physicalWidth, int physicalHeight) {
  int scale = std::max(1, physicalHeight / kScaledHeight);  // Q / s >= 540
  DisplayLayout d;
  d.width = std::clamp(physicalWidth / scale, kMinLogicalWidth, kMaxLogicalWidth);
  d.height = std::clamp(physicalHeight / scale, kMinLogicalHeight, kMaxLogicalHeight);
  d.placement = placeFrame(physicalWidth, physicalHeight, d.width, d.height);
  return d;
}

}  // namespace rt
