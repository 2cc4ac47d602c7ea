#pragma once
// What every control of a form has: its name (and index in a control
// array), its place and size in twips (single precision, read and written
// directly), whether it is visible, the frame that holds it, and its click.
#include <functional>
#include <string>

#include "runtime/values/values.h"

namespace rt {

class Form;
class Frame;

enum class ControlKind { Picture, Shape, Label, Frame, Button, Timer };

class Control {
 public:
  Control(Form& form, ControlKind kind, std::string name, int index);
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;
  virtual ~Control() = default;

  Form& form() const { return *form_; }
  ControlKind kind() const { return kind_; }
  const std::string& name() const { return name_; }
  int index() const { return index_; }  // -1 outside a control array

  // The frame that holds this control, or nullptr when it lies on the form.
  Frame* container() const { return container_; }
  void setContainer(Frame* frame) { container_ = frame; }

  // Shown: visible itself and every frame around it visible.
  bool shownOnScreen() const;

  Single Left = 0, Top = 0, Width = 0, Height = 0;
  bool Visible = true;  // reads as -1 / 0 (visibleValue)
  Integer visibleValue() const { return Visible ? True : False; }

  // Places the control; with a size, sizes it too (a picture takes its size
  // from its picture, so it is moved without one).
  void Move(Single left, Single top) {
    Left = left;
    Top = top;
  }
  void Move(Single left, Single top, Single width, Single height) {
    Move(left, top);
    Width = width;
    Height = height;
  }

  std::function<void()> onClick;  // empty: the control takes no clicks

 private:
  Form* form_;
  ControlKind kind_;
  std::string name_;
  int index_;
  Frame* container_ = nullptr;
};

}  // namespace rt
