#pragma once
// A picture control: it shows an image and takes its size from it.
#include <string>

#include "runtime/forms/control.h"

namespace rt {

struct Image;

// An image control; its size follows its picture.
class Picture : public Control {
 public:
  Picture(Form& form, std::string name, int index = -1) : Control(form, ControlKind::Picture, std::move(name), index) {}
  // Loads a picture for this control: it gets the control's own identity.
  void load(const Image* image);
  const Image* picture = nullptr;  // shared handle: equal handles, equal pictures
};

}  // namespace rt
