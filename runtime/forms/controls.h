#pragma once
// The controls a form is laid out from: pictures, shapes, labels, frames,
// command buttons and timers. Geometry is in twips (single precision) and is
// read and written directly; properties with side effects (a label's caption
// and font, a timer's interval) go through setters.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/text/font.h"
#include "runtime/values/values.h"

namespace rt {

class Form;
class Frame;
struct Image;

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

// An image control; its size follows its picture.
class Picture : public Control {
 public:
  Picture(Form& form, std::string name, int index = -1) : Control(form, ControlKind::Picture, std::move(name), index) {}
  // Loads a picture for this control: it gets the control's own identity.
  void load(const Image* image);
  const Image* picture = nullptr;  // shared handle: equal handles, equal pictures
};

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

class Label : public Control {
 public:
  Label(Form& form, std::string name, int index = -1) : Control(form, ControlKind::Label, std::move(name), index) {}

  const std::string& caption() const { return caption_; }
  void setCaption(std::string text);
  // The label's own font, else its frame's, else its form's.
  const Font& font() const;
  Single fontSize() const { return font().size; }
  void setFont(Font font);
  void setFontSize(Single points);
  // Width of an auto-sized label without word wrap always fits its text.
  void setWidth(Single width);
  // Fits the box to the text now (auto-size labels only).
  void fit();

  Colour ForeColor = 0;
  Colour BackColor = 0xFFFFFF;
  bool Transparent = false;  // back style: transparent or opaque
  enum Align : int { LeftJustify = 0, RightJustify = 1, Center = 2 };
  int Alignment = LeftJustify;
  bool AutoSize = false;
  bool WordWrap = false;

 private:
  std::string caption_;
  std::optional<Font> font_;
};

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

class CommandButton : public Control {
 public:
  CommandButton(Form& form, std::string name, int index = -1) : Control(form, ControlKind::Button, std::move(name), index) {}
  std::string Caption;
  Colour BackColor = 0xC0C0C0;
  Colour ForeColor = 0;
  bool Graphical = false;  // style 1: its back colour shows
  Font font;
};

// The interval a timer is laid out with: it runs from its form's creation.
struct DesignInterval {
  int ms;
};

class Timer : public Control {
 public:
  Timer(Form& form, std::string name, int index = -1);
  Timer(Form& form, std::string name, DesignInterval interval);
  ~Timer() override;

  int Interval() const { return interval_; }
  // Non-zero (re)starts it, due at now + interval; 0 stops it.
  void setInterval(int interval);

  std::function<void()> onTimer;

  int designInterval() const { return designInterval_; }

 private:
  friend class Scheduler;
  int interval_ = 0;
  int designInterval_ = 0;
  int slot_ = -1;  // the scheduler's slot for this timer
};

// Controls of one kind and role sharing one name, told apart by index. One
// handler serves all members and receives the index.
template <class T>
class ControlArray {
 public:
  template <class... Args>
  ControlArray(Form& form, const std::string& name, int count, Args... args) {
    for (int i = 0; i < count; ++i) members_.emplace_back(form, name, i, args...);
  }
  T& operator[](int i) { return members_.at(static_cast<std::size_t>(i)); }
  const T& operator[](int i) const { return members_.at(static_cast<std::size_t>(i)); }
  int size() const { return static_cast<int>(members_.size()); }
  auto begin() { return members_.begin(); }
  auto end() { return members_.end(); }

  void onTimer(std::function<void(Integer)> handler) {
    for (auto& m : members_) {
      Integer i = static_cast<Integer>(m.index());
      m.onTimer = [handler, i] { handler(i); };
    }
  }
  void onClick(std::function<void(Integer)> handler) {
    for (auto& m : members_) {
      Integer i = static_cast<Integer>(m.index());
      m.onClick = [handler, i] { handler(i); };
    }
  }

 private:
  std::deque<T> members_;  // stable addresses: controls never move
};

}  // namespace rt
