/*
 * Checks the picture for a phone turned sideways, the same phone closed, and the foldable opened.
 * Sizes come from the model table, so some expectations are written out as numbers and others are
 * derived from the table's own fields. Each test also covers a keyboard width of 0, a band too
 * tall or a panel too wide where that posture treats it specially.
 */
#include "TesselCore/geometry/ScreenPictureLayout.h"

#include <gtest/gtest.h>

#include "TesselCore/geometry/ModelTable.h"

namespace tessel {
namespace {

using P = BuilderPosture;
using Rect = ScreenPictureLayout::Rect;

// Compares field by field, so a failure shows which edge or size is off.
void expectRectNear(const Rect& actual, const Rect& expected, double tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.w, expected.w, tolerance);
  EXPECT_NEAR(actual.h, expected.h, tolerance);
}

TEST(ScreenPictureLayout, SidewaysPhoneKeepsTheKeyboardBesideTheCamera) {
  const ModelSpec& phone = ModelTable::spec(ModelKind::iphone17);
  // A width of 700 is below the 761.3 available, so the factor stays 1. The panel starts at (874 -
  // 700) / 2 = 87 and the band at 402 - 250 = 152.
  const auto picture = ScreenPictureLayout::make(phone, P::openLandscape, 700, 250);
  EXPECT_EQ(picture.screenW, 874);
  EXPECT_EQ(picture.screenH, 402);
  expectRectNear(picture.keyboard, {0, 152, 874, 250}, 1e-9);
  expectRectNear(picture.content, {87, 152, 700, 250}, 1e-9);
  ASSERT_TRUE(picture.camera);
  expectRectNear(*picture.camera, {11.05, 138, 37.3, 126}, 0.01);
  // Without an inner screen, both open postures turn the outer screen the same way.
  EXPECT_EQ(ScreenPictureLayout::screenSize(phone, P::openPortrait),
            ScreenPictureLayout::screenSize(phone, P::openLandscape));

  // Wider than the room beside the camera: shrunk, its height by the same factor.
  const double available = 874 - 2 * (phone.camera.h / 2 + phone.camera.y + 8);
  // Twice the available width gives a factor of one half, so the height of 250 becomes 125.
  const auto wide = ScreenPictureLayout::make(phone, P::openPortrait, 2 * available, 250);
  EXPECT_NEAR(wide.content.w, available, 1e-9);
  EXPECT_NEAR(wide.keyboard.h, 125, 1e-9);
  // No width: the band keeps its height and the panel takes the room beside the camera.
  const auto none = ScreenPictureLayout::make(phone, P::openLandscape, 0, 250);
  EXPECT_NEAR(none.content.w, available, 1e-9);
  EXPECT_EQ(none.keyboard.h, 250);
}

TEST(ScreenPictureLayout, ClosedAndFoldableFillTheScreenWidth) {
  const ModelSpec& phone = ModelTable::spec(ModelKind::iphone17);
  // Half the screen's width is scaled by 2, which takes the height from 100 to 200.
  const auto closed = ScreenPictureLayout::make(phone, P::closed, phone.screen.w / 2, 100);
  EXPECT_EQ(closed.content.w, phone.screen.w);
  EXPECT_EQ(closed.keyboard.h, 200);
  EXPECT_EQ(closed.camera,
            (Rect{phone.camera.x - phone.camera.w / 2, phone.camera.y - phone.camera.h / 2,
                  phone.camera.w, phone.camera.h}));
  const auto unscaled = ScreenPictureLayout::make(phone, P::closed, 0, 100);
  EXPECT_EQ(unscaled.keyboard.h, 100);
  EXPECT_EQ(unscaled.content.w, phone.screen.w);
  // Taller than the screen: cut to it, starting at the top.
  const auto tall = ScreenPictureLayout::make(phone, P::closed, 10, 1000);
  // Scaling from a width of 10 makes the band far taller than the screen, so it is cut to the full
  // height and y becomes 0.
  EXPECT_EQ(tall.keyboard, (Rect{0, 0, phone.screen.w, phone.screen.h}));
  EXPECT_EQ(tall.content.y, 0);

  const ModelSpec& duo = ModelTable::spec(ModelKind::duo);
  ASSERT_TRUE(duo.innerScreen);
  const auto open = ScreenPictureLayout::make(duo, P::openLandscape, 300, 100);
  EXPECT_EQ(open.screenW, duo.innerScreen->w);
  EXPECT_EQ(open.screenH, duo.innerScreen->h);
  // The open foldable gets no camera rectangle, as only the closed and the sideways cases set one.
  EXPECT_FALSE(open.camera);
  EXPECT_EQ(ScreenPictureLayout::screenSize(duo, P::openPortrait),
            (std::pair{duo.innerScreen->h, duo.innerScreen->w}));
}

} // namespace
} // namespace tessel
