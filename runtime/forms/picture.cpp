/*
 * Sets a picture control's image and sizes the control in twips from the image's pixels.
 */
#include "runtime/forms/picture.h"

#include "runtime/images/image.h"

namespace rt {

void Picture::load(const Image* image) {
  picture = image;
  if (image) {
    Width = static_cast<Single>(image->width * kTwipsPerPixel);
    Height = static_cast<Single>(image->height * kTwipsPerPixel);
  }
}

}  // namespace rt
