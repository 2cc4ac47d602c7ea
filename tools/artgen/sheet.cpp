/*
 * Turns indexed pictures into RGBA images for people to look at. contactSheet measures every row,
 * then draws the rows one under another. icon and appIcon each centre one picture on a square. All
 * three draw through blit, which looks each index up in the picture's palette, skips the
 * transparent index and enlarges each pixel to a square. RgbaImage::put drops anything outside the
 * image.
 */
#include "sheet.h"

#include <algorithm>

namespace artgen {

namespace {

// kScale is the sheet's enlargement; kGap is the margin in pixels around and between pictures.
constexpr int kScale = 4;
constexpr int kGap = 16;
constexpr std::uint8_t kBack[3] = {18, 18, 28};

// Draws `p` enlarged `scale` times with its top left at (x0, y0); the
// transparent colour is left as whatever is underneath.
void blit(RgbaImage& img, const Picture& p, int x0, int y0, int scale) {
  for (int y = 0; y < p.pixels.height(); ++y)
    for (int x = 0; x < p.pixels.width(); ++x) {
      std::uint8_t i = p.pixels.at(x, y);
      if (i == p.transparent) continue;
      Rgb c = (*p.palette)[i];
      for (int sy = 0; sy < scale; ++sy)
        for (int sx = 0; sx < scale; ++sx) img.put(x0 + x * scale + sx, y0 + y * scale + sy, c.r, c.g, c.b);
    }
}

}  // namespace

RgbaImage contactSheet(const std::vector<SheetRow>& rows) {
  // The first pass only measures the sheet. A row of two 16-pixel-wide pictures needs 16 + (64 +
  // 16) * 2 = 176 pixels across, and the sheet takes its widest row.
  int width = 0, height = kGap;
  for (const SheetRow& row : rows) {
    int w = kGap, h = 0;
    for (const Picture* p : row) {
      w += p->pixels.width() * kScale + kGap;
      h = std::max(h, p->pixels.height() * kScale);
    }
    width = std::max(width, w);
    height += h + kGap;
  }
  RgbaImage img(width, height);
  // The background is filled opaque, so the PNG shows no see-through gaps.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) img.put(x, y, kBack[0], kBack[1], kBack[2]);
  int y = kGap;
  for (const SheetRow& row : rows) {
    int x = kGap, h = 0;
    for (const Picture* p : row) {
      int pw = p->pixels.width() * kScale, ph = p->pixels.height() * kScale;
      // A faint frame shows each picture's true bounds.
      for (int i = -1; i <= pw; ++i) {
        img.put(x + i, y - 1, 44, 44, 60);
        img.put(x + i, y + ph, 44, 44, 60);
      }
      for (int j = -1; j <= ph; ++j) {
        img.put(x - 1, y + j, 44, 44, 60);
        img.put(x + pw, y + j, 44, 44, 60);
      }
      blit(img, *p, x, y, kScale);
      x += pw + kGap;
      h = std::max(h, ph);
    }
    y += h + kGap;
  }
  return img;
}

RgbaImage icon(const Picture& picture, int size) {
  RgbaImage img(size, size);  // all transparent
  // For a 24 x 20 picture at size 64, the scale is 64 / 24 = 2 and x0 = (64 - 48) / 2 = 8. A
  // picture larger than size keeps scale 1 and is clipped.
  int scale = std::max(1, size / std::max(picture.pixels.width(), picture.pixels.height()));
  int x0 = (size - picture.pixels.width() * scale) / 2;
  int y0 = (size - picture.pixels.height() * scale) / 2;
  blit(img, picture, x0, y0, scale);
  return img;
}

RgbaImage appIcon(const Picture& picture, int size) {
  RgbaImage img(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) img.put(x, y, 0, 0, 0);
  // Only three fifths of the side are used: 115 pixels of a 192 icon, leaving a black border.
  const int room = size * 3 / 5;
  int scale = std::max(1, room / std::max(picture.pixels.width(), picture.pixels.height()));
  blit(img, picture, (size - picture.pixels.width() * scale) / 2, (size - picture.pixels.height() * scale) / 2, scale);
  return img;
}

}  // namespace artgen
