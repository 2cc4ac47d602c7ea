#pragma once
// A command button.
#include <string>

#include "runtime/forms/control.h"
#include "runtime/text/font.h"

namespace rt {

class CommandButton : public Control {
 public:
  CommandButton(Form& form, std::string name, int index = -1) : Control(form, ControlKind::Button, std::move(name), index) {}
  std::string Caption;
  Colour BackColor = 0xC0C0C0;
  Colour ForeColor = 0;
  bool Graphical = false;  // style 1: its back colour shows
  Font font;
};

}  // namespace rt
