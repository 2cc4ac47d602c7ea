/*
 * Loads a PNG of the screen and places the game's logical display on it through the runtime's
 * layout. It then answers questions about the pixels in an area: the colour at a point, a logical
 * rectangle in screen pixels and back, and the connected groups, count and longest row of pixels
 * of one kind. The mappings read the layout that load sets, and pixels outside the picture read as
 * black.
 */
#include "tests/e2e/screenshot.h"

#include <algorithm>

#include "runtime/png/png_io.h"

namespace e2e {

// Brightest channel under 24: (20, 10, 5) is black, (30, 0, 0) is not.
bool isBlack(Rgb c) { return std::max({c.r, c.g, c.b}) < 24; }

// The brightest channel must reach 64 and the spread a third of it: (200, 140, 100) spreads 100 of
// a needed 66 and counts, (200, 180, 160) spreads 40 and does not.
bool isColoured(Rgb c) {
  const int hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
  return hi >= 64 && hi - lo >= hi / 3;
}

// Every channel at least 160 and none more than 40 above the dimmest.
bool isWhite(Rgb c) {
  const int hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
  return lo >= 160 && hi - lo <= 40;
}

bool Screenshot::load(const std::string& path) {
  if (!rt::readPng(path, frame_)) return false;
  layout_ = rt::layoutForScreen(frame_.width, frame_.height);
  return true;
}

double Screenshot::scale() const { return layout_.placement.scale; }

Rgb Screenshot::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= frame_.width || y >= frame_.height) return {};
  const std::uint32_t p = frame_.pixels[static_cast<std::size_t>(y) * frame_.width + x];
  return {rt::redOfPixel(p), rt::greenOfPixel(p), rt::blueOfPixel(p)};
}

rt::Rect Screenshot::toScreen(rt::Rect logical) const {
  const rt::Rect& d = layout_.placement.dest;
  // The logical pixels' edges on the screen, at whatever scale it shows them.
  const auto edgeX = [&](int lx) { return d.x + static_cast<int>(static_cast<long long>(lx) * d.w / layout_.width); };
  const auto edgeY = [&](int ly) { return d.y + static_cast<int>(static_cast<long long>(ly) * d.h / layout_.height); };
  // Both corners go through the same edge arithmetic, so neighbouring rectangles share an edge
  // with no gap. For a display 800 wide shown 1600 wide from dest.x 0, logical 10 lands on screen
  // 20. The product is taken in long long so that large screens cannot overflow it.
  int x0 = edgeX(logical.x), y0 = edgeY(logical.y);
  int x1 = edgeX(logical.x + logical.w), y1 = edgeY(logical.y + logical.h);
  // Clipping can leave a rectangle off the picture with zero width or height.
  x0 = std::clamp(x0, 0, frame_.width);
  y0 = std::clamp(y0, 0, frame_.height);
  x1 = std::clamp(x1, 0, frame_.width);
  y1 = std::clamp(y1, 0, frame_.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

int Screenshot::logicalX(int x) const {
  const rt::Rect& d = layout_.placement.dest;
  return static_cast<int>(static_cast<long long>(x - d.x) * layout_.width / d.w);
}
int Screenshot::logicalY(int y) const {
  const rt::Rect& d = layout_.placement.dest;
  return static_cast<int>(static_cast<long long>(y - d.y) * layout_.height / d.h);
}

// Scans row by row and flood-fills from each unseen matching pixel with an explicit stack. A pixel
// is marked seen when pushed, so it is counted once. Neighbours outside the area are not followed,
// so a shape crossing its edge is cut there.
std::vector<Blob> Screenshot::blobs(rt::Rect area, const std::function<bool(Rgb)>& kind) const {
  std::vector<Blob> found;
  if (area.w <= 0 || area.h <= 0) return found;
  std::vector<char> seen(static_cast<std::size_t>(area.w) * area.h, 0);
  auto index = [&](int x, int y) { return static_cast<std::size_t>(y - area.y) * area.w + (x - area.x); };
  std::vector<std::pair<int, int>> stack;
  for (int y = area.y; y < area.y + area.h; ++y) {
    for (int x = area.x; x < area.x + area.w; ++x) {
      if (seen[index(x, y)] || !kind(at(x, y))) continue;
      Blob blob{x, y, x, y, 0, at(x, y)};
      seen[index(x, y)] = 1;
      stack.push_back({x, y});
      while (!stack.empty()) {
        auto [px, py] = stack.back();
        stack.pop_back();
        ++blob.pixels;
        blob.left = std::min(blob.left, px);
        blob.right = std::max(blob.right, px);
        blob.top = std::min(blob.top, py);
        blob.bottom = std::max(blob.bottom, py);
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = px + dx, ny = py + dy;
            if (nx < area.x || ny < area.y || nx >= area.x + area.w || ny >= area.y + area.h) continue;
            if (seen[index(nx, ny)] || !kind(at(nx, ny))) continue;
            seen[index(nx, ny)] = 1;
            stack.push_back({nx, ny});
          }
        }
      }
      found.push_back(blob);
    }
  }
  return found;
}

int Screenshot::count(rt::Rect area, const std::function<bool(Rgb)>& kind) const {
  int n = 0;
  for (int y = area.y; y < area.y + area.h; ++y)
    for (int x = area.x; x < area.x + area.w; ++x) n += kind(at(x, y)) ? 1 : 0;
  return n;
}

// Needs an exact colour match; a run restarts at each row and at each pixel of another colour.
int Screenshot::longestRun(rt::Rect area, Rgb colour) const {
  int best = 0;
  for (int y = area.y; y < area.y + area.h; ++y) {
    int run = 0;
    for (int x = area.x; x < area.x + area.w; ++x) {
      run = at(x, y) == colour ? run + 1 : 0;
      best = std::max(best, run);
    }
  }
  return best;
}

}  // namespace e2e
