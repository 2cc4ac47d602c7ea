// The state dump: the surface's hash.
#include <gtest/gtest.h>

#include "runtime/dump/dump.h"
#include "runtime/dump/json.h"
#include "runtime/forms/app.h"
#include "runtime/forms/form.h"
#include "runtime/values/values.h"

namespace {

TEST(Dump, TheSurfaceHashesTheDotsAsFourLittleEndianWords) {
  rt::App app(800, 600);
  rt::Form form(app, "frmDots");
  rt::Json empty;
  rt::writeSurface(empty, form);
  EXPECT_EQ(empty.str(), R"({"DrawWidth":1,"dots":0,"hash":"cbf29ce484222325"})") << "FNV-1a's offset basis";
  form.DrawWidth = 2;
  form.PSet(-15.0f, 30.0f, rt::RGB(1, 2, 3));
  rt::Json json;
  rt::writeSurface(json, form);
  // FNV-1a over x = -15, y = 30, colour 0x030201 and DrawWidth 2, each as a
  // little-endian int32: F1 FF FF FF 1E 00 00 00 01 02 03 00 02 00 00 00.
  EXPECT_EQ(json.str(), R"({"DrawWidth":2,"dots":1,"hash":"5fa6c79a80e02957"})");
}

}  // namespace
