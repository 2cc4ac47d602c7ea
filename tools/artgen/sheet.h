#pragma once
// Pictures for people: the contact sheet, the program icons and the web
// app icons.
#include <string>
#include <vector>

#include "picture.h"
#include "png_writer.h"

namespace artgen {

// Every row of pictures at 4x on a dark background, rows one under another.
RgbaImage contactSheet(const std::vector<SheetRow>& rows);

// `picture` centred on a transparent `size` x `size` square, enlarged by the
// largest whole factor that fits, pixel for pixel.
RgbaImage icon(const Picture& picture, int size);

// `picture` on an opaque black `size` x `size` square, enlarged by the
// largest whole factor that keeps it within the middle three fifths, so a
// home screen's round mask leaves it whole: a web app's icon.
RgbaImage appIcon(const Picture& picture, int size);

}  // namespace artgen
