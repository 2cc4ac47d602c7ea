#include "runtime/drawing/compose.h"

#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "runtime/images/image.h"
#include "runtime/drawing/raster_canvas.h"
#include "runtime/drawing/raster_shape.h"
#include "runtime/text/text.h"
#include "runtime/drawing/text_raster.h"

namespace rt {
namespace {

// The face of a button that is not graphical, and the frame's etched lines.
constexpr std::uint32_t kButtonFace = pixelFromRgb(0xC0C0C0);
constexpr std::uint32_t kLight = pixelFromRgb(0xFFFFFF);
constexpr std::uint32_t kShadow = pixelFromRgb(0x808080);
constexpr std::uint32_t kDarkShadow = pixelFromRgb(0x404040);
// Frames inside frames deeper than this are not drawn (a frame listed inside
// itself would otherwise never end).
constexpr int kDeepestFrame = 32;
// No frame is made wider or taller than this: a form sized by mistake costs
// at most a gigabyte, and the text rasteriser's 16-bit runs always reach.
constexpr int kLargestFrame = 16384;

// Twips to whole pixels, rounding down so negative and half-pixel positions
// land on the same pixel every frame.
long long pixels(double twips) {
  double p = std::floor(twips / kTwipsPerPixel);
  if (!(p == p)) return 0;  // NaN
  return static_cast<long long>(std::clamp(p, -1e12, 1e12));
}

long long floorDiv(long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// One PSet dot. A 1-pixel dot is one pixel; wider dots are discs of that
// diameter centred on the point: 2 is a 2x2 square (centred on the point's
// top-left corner), 3 a 3x3 blob without its corners, 4 and up rounder still.
void drawDot(Canvas& canvas, const Dot& dot) {
  long long px = floorDiv(dot.x, kTwipsPerPixel), py = floorDiv(dot.y, kTwipsPerPixel);
  std::uint32_t rgb = pixelOf(dot.colour);
  const ClipBox& clip = canvas.clip();
  if (dot.width <= 1) {
    if (px >= clip.x0 && px < clip.x1 && py >= clip.y0 && py < clip.y1)
      canvas.plot(static_cast<int>(px), static_cast<int>(py), rgb);
    return;
  }
  long long w = dot.width, half = w / 2;
  long long first = -half, last = (w % 2 == 0) ? half - 1 : half;
  // Offsets of pixel centres from the dot's centre, doubled to stay whole.
  auto doubled = [&](long long i) { return (w % 2 == 0) ? 2 * i + 1 : 2 * i; };
  long long y0 = std::max<long long>(py + first, clip.y0), y1 = std::min<long long>(py + last + 1, clip.y1);
  long long x0 = std::max<long long>(px + first, clip.x0), x1 = std::min<long long>(px + last + 1, clip.x1);
  for (long long y = y0; y < y1; ++y) {
    long long dy = doubled(y - py);
    for (long long x = x0; x < x1; ++x) {
      long long dx = doubled(x - px);
      if (dx * dx + dy * dy < w * w - 1) canvas.plot(static_cast<int>(x), static_cast<int>(y), rgb);
    }
  }
}

void drawPicture(Canvas& canvas, const Picture& picture, const ClipBox& box) {
  const Image* image = picture.picture;
  if (!image || image->width <= 0 || image->height <= 0) return;
  if (image->pixels.size() < static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height)) return;
  // Drawn at its own size, cut to the control's box if that is smaller.
  ClipBox area = canvas.clip().intersect(box).intersect(boxAt(box.x0, box.y0, image->width, image->height));
  for (int y = area.y0; y < area.y1; ++y) {
    const std::uint32_t* row = image->pixels.data() + static_cast<std::size_t>(y - box.y0) * image->width;
    for (int x = area.x0; x < area.x1; ++x) {
      std::uint32_t argb = row[x - box.x0];
      canvas.blend(x, y, pixelFromRgb(argb), argb >> 24);
    }
  }
}

// A caption's layout, kept: laying a long text out again at every frame
// (a story scrolling up the screen) costs more than drawing it. The latest few are kept,
// each under its font, text and wrapping width.
std::shared_ptr<const TextLayout> keptLayout(const Font& font, const std::string& text, double wrapWidthPx) {
  struct Kept {
    Font font;
    std::string text;
    double wrapWidthPx;
    std::shared_ptr<const TextLayout> layout;
  };
  static std::mutex mutex;
  static std::unordered_map<std::size_t, Kept> kept;
  constexpr std::size_t kKeptLayouts = 256;
  const std::size_t key = std::hash<std::string>{}(text) ^ std::hash<std::string>{}(font.name) * 31 ^
                          std::hash<float>{}(font.size) * 131 ^ std::hash<double>{}(wrapWidthPx) * 1031 ^
                          static_cast<std::size_t>(font.bold);
  std::lock_guard lock(mutex);
  auto it = kept.find(key);
  if (it != kept.end() && it->second.font.name == font.name && it->second.font.size == font.size &&
      it->second.font.bold == font.bold && it->second.wrapWidthPx == wrapWidthPx && it->second.text == text)
    return it->second.layout;
  if (kept.size() >= kKeptLayouts) kept.clear();
  auto layout = std::make_shared<const TextLayout>(layoutText(font, text, wrapWidthPx));
  kept[key] = Kept{font, text, wrapWidthPx, layout};
  return layout;
}

void drawLabel(Canvas& canvas, const Label& label, const ClipBox& box) {
  Canvas inside = canvas.clipped(box);
  if (inside.clip().empty()) return;
  if (!label.Transparent) inside.fill(box, pixelOf(label.BackColor));
  if (label.caption().empty()) return;
  // A label of fixed size wraps its words to its width; an auto-size one
  // wraps only with WordWrap, exactly as it measured itself.
  bool wrap = label.WordWrap || !label.AutoSize;
  const Font& font = label.shown ? label.shown->font : label.font();
  const Single width = label.shown ? label.shown->width : label.Width;
  const auto layout = keptLayout(font, label.caption(), wrap ? width / kTwipsPerPixel : 0);
  drawTextBlock(inside, fontFace(font), *layout, box.x0, box.y0, box.x1 - box.x0, label.Alignment,
                pixelOf(label.shown ? label.shown->foreColor : label.ForeColor));
}

void drawButton(Canvas& canvas, const CommandButton& button, const ClipBox& box) {
  Canvas inside = canvas.clipped(box);
  if (inside.clip().empty()) return;
  inside.fill(box, button.Graphical ? pixelOf(button.BackColor) : kButtonFace);
  // Raised: lit from the top left.
  inside.run(box.x0, box.x1, box.y0, kLight);
  inside.fill({box.x0, box.y0, box.x0 + 1, box.y1}, kLight);
  inside.run(box.x0, box.x1, box.y1 - 1, kDarkShadow);
  inside.fill({box.x1 - 1, box.y0, box.x1, box.y1}, kDarkShadow);
  if (button.Caption.empty()) return;
  TextLayout layout = layoutText(button.font, button.Caption);
  double top = box.y0 + (box.y1 - box.y0 - layout.heightPx()) / 2.0;
  Canvas face = inside.clipped({box.x0 + 1, box.y0 + 1, box.x1 - 1, box.y1 - 1});
  drawTextBlock(face, fontFace(button.font), layout, box.x0, top, box.x1 - box.x0, Label::Center,
                pixelOf(button.ForeColor));
}

// A rectangle's outline, its top edge broken over [gapX0, gapX1).
void outline(Canvas& canvas, const ClipBox& r, std::uint32_t rgb, int gapX0, int gapX1) {
  if (r.empty()) return;
  canvas.run(r.x0, std::min(r.x1, gapX0), r.y0, rgb);
  canvas.run(std::max(r.x0, gapX1), r.x1, r.y0, rgb);
  canvas.run(r.x0, r.x1, r.y1 - 1, rgb);
  canvas.fill({r.x0, r.y0, r.x0 + 1, r.y1}, rgb);
  canvas.fill({r.x1 - 1, r.y0, r.x1, r.y1}, rgb);
}

void drawList(Canvas& canvas, const std::vector<Control*>& frontToBack, long long originX, long long originY,
              int depth);

void drawFrame(Canvas& canvas, const Frame& frame, const ClipBox& box, int depth) {
  Canvas inside = canvas.clipped(box);
  if (inside.clip().empty() || depth > kDeepestFrame) return;
  inside.fill(box, pixelOf(frame.BackColor));
  // An etched line around the box; the caption sits in its top edge.
  int lineY = box.y0, gapX0 = box.x0, gapX1 = box.x0;
  TextLayout caption;
  if (!frame.Caption.empty()) {
    caption = layoutText(frame.font, frame.Caption);
    lineY = box.y0 + static_cast<int>(std::lround(caption.lineHeightPx / 2.0));
    gapX0 = box.x0 + 6;
    gapX1 = box.x0 + 8 + static_cast<int>(std::ceil(caption.widthPx)) + 2;
  }
  outline(inside, {box.x0 + 1, lineY + 1, box.x1, box.y1}, kLight, gapX0, gapX1);
  outline(inside, {box.x0, lineY, box.x1 - 1, box.y1 - 1}, kShadow, gapX0, gapX1);
  if (!frame.Caption.empty())
    drawTextBlock(inside, fontFace(frame.font), caption, box.x0 + 8, box.y0, caption.widthPx, Label::LeftJustify,
                  pixelOf(frame.ForeColor));
  drawList(inside, frame.drawOrder(), box.x0, box.y0, depth + 1);
}

void drawList(Canvas& canvas, const std::vector<Control*>& frontToBack, long long originX, long long originY,
              int depth) {
  for (auto it = frontToBack.rbegin(); it != frontToBack.rend(); ++it) {
    const Control& c = **it;
    if (!c.Visible || c.kind() == ControlKind::Timer) continue;
    ClipBox box = boxAt(originX + pixels(c.Left), originY + pixels(c.Top), pixels(c.Width), pixels(c.Height));
    if (c.kind() == ControlKind::Label) {
      if (const auto& look = static_cast<const Label&>(c).shown)
        box = boxAt(originX + pixels(look->left), originY + pixels(look->top), pixels(look->width), pixels(look->height));
    }
    switch (c.kind()) {
      case ControlKind::Picture: drawPicture(canvas, static_cast<const Picture&>(c), box); break;
      case ControlKind::Shape: drawShape(canvas, static_cast<const Shape&>(c), box); break;
      case ControlKind::Label: drawLabel(canvas, static_cast<const Label&>(c), box); break;
      case ControlKind::Frame: drawFrame(canvas, static_cast<const Frame&>(c), box, depth); break;
      case ControlKind::Button: drawButton(canvas, static_cast<const CommandButton&>(c), box); break;
      case ControlKind::Timer: break;
    }
  }
}

}  // namespace

void composeForm(const Form& form, FrameBuffer& out) {
  int width = static_cast<int>(std::clamp<long long>(pixels(form.Width), 0, kLargestFrame));
  int height = static_cast<int>(std::clamp<long long>(pixels(form.Height), 0, kLargestFrame));
  if (out.width != width || out.height != height ||
      out.pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    out.resize(width, height);
  Canvas canvas(out);
  canvas.fill(canvas.clip(), pixelOf(form.BackColor));
  for (const Dot& dot : form.dots()) drawDot(canvas, dot);
  drawList(canvas, form.drawOrder(), 0, 0, 0);
}

}  // namespace rt
