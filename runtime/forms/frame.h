#pragma once
// A frame: a box with a caption that holds other controls; a hidden frame
// hides what it holds.
#include <string>
#include <vector>

#include "runtime/forms/control.h"
#include "runtime/text/font.h"

namespace rt {

class Frame : public Control {
 public:
  Frame(Form& form, std::string name, int index = -1) : Control(form, ControlKind::Frame, std::move(name), index) {}
  // Front to back; also makes this frame their container.
  void setDrawOrder(std::vector<Control*> frontToBack);
  const std::vector<Control*>& drawOrder() const { return drawOrder_; }

  std::string Caption;
  Colour ForeColor = 0;
  Colour BackColor = 0xC0C0C0;
  Font font;

 private:
  std::vector<Control*> drawOrder_;
};

}  // namespace rt
