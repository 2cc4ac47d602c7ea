/*
 * Keeps an auto-sized label's box fitted to its text. Each setter stores its value and then calls
 * fit, which measures the text in the effective font.
 */
#include "runtime/forms/label.h"

#include <cmath>

#include "runtime/forms/frame.h"
#include "runtime/text/text.h"

namespace rt {

void Label::setCaption(std::string text) {
  caption_ = std::move(text);
  fit();
}

const Font& Label::font() const {
  if (font_) return *font_;
  if (container()) return container()->font;
  static const Font kDefault;
  return kDefault;
}

void Label::setFont(Font font) {
  font_ = std::move(font);
  fit();
}

void Label::setFontSize(Single points) {
  // Copies the effective font, which may be the frame's, so later changes to the frame's font no
  // longer reach this label.
  Font f = font();
  f.size = points;
  font_ = f;
  fit();
}

void Label::setWidth(Single width) {
  Width = width;
  fit();
}

void Label::fit() {
  if (!AutoSize) return;
  // Boxes come in whole pixels.
  auto twips = [](double px) { return static_cast<Single>(std::ceil(px - 1e-9) * kTwipsPerPixel); };
  // With wrap the width stays as set and only the height follows the lines.
  if (WordWrap) {
    TextLayout layout = layoutText(font(), caption_, Width / kTwipsPerPixel);
    Height = twips(layout.heightPx());
  } else {
    TextLayout layout = layoutText(font(), caption_);
    Width = twips(layout.widthPx);
    Height = twips(layout.heightPx());
  }
}

}  // namespace rt
