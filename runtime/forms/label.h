#pragma once
// A label: a caption in a font, which an auto-sized label fits its box to
// as soon as the caption or the font changes.
#include <optional>
#include <string>

#include "runtime/forms/control.h"
#include "runtime/text/font.h"

namespace rt {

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

  // What the label shows, when not what it is now: a screen kept calm shows
  // a look (colour, font, box) for longer than the state holds it. No part
  // of the state: a dump, a click and every rule see the label itself.
  struct Look {
    Colour foreColor;
    Font font;
    Single left, top, width, height;
  };
  std::optional<Look> shown;
  // Shows the label as it is now, until the next call (or `shown` reset).
  void holdLook() { shown = Look{ForeColor, font(), Left, Top, Width, Height}; }

 private:
  std::string caption_;
  std::optional<Font> font_;
};

}  // namespace rt
