// Picture identity, and damaged bytes refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/dump/dump.h"
#include "runtime/dump/json.h"
#include "runtime/forms/app.h"
#include "runtime/forms/form.h"
#include "runtime/images/image.h"
#include "tests/support/runtime_fixtures.h"

namespace {

using rttest::px;

// A 2 x 1 GIF: one red and one transparent pixel.
const unsigned char kTinyGif[] = {
    'G', 'I', 'F', '8', '9', 'a', 2, 0, 1, 0, 0x80, 0, 0,  // screen 2 x 1, two colours
    0xFF, 0x00, 0x00, 0x00, 0x00, 0x00,                    // red, black
    0x21, 0xF9, 4, 0x01, 0, 0, 1, 0,                       // colour 1 is transparent
    0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0,                       // one 2 x 1 image
    2, 2, 0x44, 0x0A, 0,                                   // codes: clear, 0, 1, end
    0x3B,
};

TEST(Pictures, AssignmentSharesAPictureAndLoadingGivesItsOwn) {
  rt::App app(800, 600);
  rt::Form form(app, "frmPics");
  rt::Picture imgA(form, "imgA"), imgB(form, "imgB"), imgShow(form, "imgShow");
  rt::Image a = rt::decodeGif(kTinyGif, "imgA");
  rt::Image b = rt::decodeGif(kTinyGif, "imgB");  // the same bytes, loaded for another control
  imgA.load(&a);
  imgB.load(&b);
  EXPECT_EQ(imgA.Width, px(2));
  EXPECT_EQ(imgA.Height, px(1));
  EXPECT_EQ(a.pixels, (std::vector<std::uint32_t>{0xFFFF0000u, 0u}));
  EXPECT_NE(imgA.picture, imgB.picture);

  imgShow.picture = imgA.picture;
  EXPECT_EQ(imgShow.picture, imgA.picture);
  EXPECT_NE(imgShow.picture, imgB.picture);
  EXPECT_EQ(imgShow.picture->identity, "imgA");
  imgShow.picture = imgB.picture;  // a display keeps the identity of the last one assigned
  EXPECT_EQ(imgShow.picture->identity, "imgB");

  rt::Json json;
  rt::writeControls(json, form);
  EXPECT_NE(json.str().find(R"("imgShow":{"Left":0,"Top":0,"Width":0,"Height":0,"Visible":-1,"Picture":"imgB"})"),
            std::string::npos)
      << json.str();
}

TEST(Pictures, DamagedBytesAreRefused) {
  const unsigned char notGif[] = {'P', 'N', 'G', 0, 1, 2};
  EXPECT_THROW(rt::decodeGif(notGif, "imgBad"), std::runtime_error);
  const std::span<const unsigned char> cut(kTinyGif, sizeof kTinyGif - 8);
  EXPECT_THROW(rt::decodeGif(cut, "imgCut"), std::runtime_error);
}

}  // namespace
