#pragma once
// A shape control: a rectangle, square, oval or circle with a border and a
// fill (solid, none, or one of six hatch patterns).
#include <string>

#include "runtime/forms/control.h"

namespace rt {

class Shape : public Control {
 public:
  Shape(Form& form, std::string name, int index = -1) : Control(form, ControlKind::Shape, std::move(name), index) {}
  enum Kind : Integer { Rectangle = 0, Square = 1, Oval = 2, Circle = 3 };
  Integer ShapeKind = Rectangle;
  Integer BorderStyle = 1;  // 0 none, 1 solid
  Integer BorderWidth = 1;  // pixels
  Integer FillStyle = 1;    // 0 solid, 1 none, 2..7 hatch patterns
  Colour BorderColor = 0;
  Colour FillColor = 0;
};

}  // namespace rt
