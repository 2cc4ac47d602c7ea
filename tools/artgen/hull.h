#pragma once
// Builds a craft from flat parts (polygons, ellipses, boxes), each with its
// own material, then shades them as pixel art: light falls from the top left,
// every part gets a one-pixel bevel, rounded parts are shaded across their
// width, and the whole silhouette gets a dark one-pixel outline.
//
// Parts are placed in craft coordinates: u runs across the craft from -1
// (left edge) to +1 (right edge), v runs along it from 0 (nose) to 1 (tail).
// The craft is laid out nose up; a nose-down craft is mirrored top to bottom
// before shading so the light still comes from the top left.
#include <utility>
#include <vector>

#include "canvas.h"
#include "palette.h"

namespace artgen {

enum class Finish {
  Plate,  // flat panel: bevelled edges
  Tube,   // rounded across its width: light on the left, shadow on the right
  Glass,  // a canopy: rounded, with a bright glint
  Glow,   // an engine mouth or a lamp: brightest in its middle
};

struct Material {
  Ramp ramp;
  double base;  // brightness of a flat, unlit pixel (0..1 along the ramp)
  Finish finish = Finish::Plate;
  double bevel = 0.16;  // how much an edge facing the light (or away) shifts
  double round = 0.5;   // strength of the across-the-width shading of tubes
};

using Point = std::pair<double, double>;  // (u, v)

class Hull {
 public:
  Hull(int width, int height, bool noseDown);

  int width() const { return w_; }
  int height() const { return h_; }

  // A new part; later parts are drawn over earlier ones.
  int part(const Material& m);

  // A polygon given on the right half (u >= 0); `mirror` adds its reflection.
  void poly(int part, const std::vector<Point>& pts, bool mirror = true);
  void ellipse(int part, double u, double v, double ru, double rv, bool mirror = true);
  void box(int part, double u0, double v0, double u1, double v1, bool mirror = true);
  // A straight stroke one pixel wide.
  void line(int part, double u0, double v0, double u1, double v1, bool mirror = true);
  // Shapes in pixel units of the nose-up layout, for the smallest details.
  void pixel(int part, int x, int y, bool mirror = true);

  // A fixed colour laid over the shaded craft (lamps, glints), at a pixel of
  // the nose-up layout.
  void light(int x, int y, std::uint8_t colour, bool mirror = true);

  void setOutline(std::uint8_t colour) { outline_ = colour; }

  Canvas render() const;

  // Pixel coordinates of the nose-up layout for a craft coordinate.
  double px(double u) const;
  double py(double v) const;

 private:
  void fill(int part, int x, int y, bool mirror);
  void fillPolygon(int part, const std::vector<Point>& pixelPts, bool mirror);

  int w_, h_;
  bool noseDown_;
  std::vector<int> ids_;  // part id per pixel, 0 = empty, nose-up layout
  std::vector<Material> mats_;
  struct Light {
    int x, y;
    std::uint8_t colour;
  };
  std::vector<Light> lights_;
  std::uint8_t outline_;
};

}  // namespace artgen
