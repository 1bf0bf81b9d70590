/*
 * Checks the slab's plate, camera bump and keyboard band against the models of the table. Lengths
 * are in millimetres from the body's centre, with y growing upwards, so the keyboard band has a
 * centre at or below 0. Rounded figures are compared with a tolerance, exact expressions directly.
 */
#include "TesselCore/look/SlabGeometry.h"

#include <gtest/gtest.h>

#include "TesselCore/geometry/ModelTable.h"

namespace tessel {
namespace {

// For the iphone17 the width is 71.5 - 2 * 2.4913 = 66.517. The tolerances match the decimals
// written in the table: three for sizes, four for radii.
TEST(SlabGeometry, PlatesOfTheTableModels) {
  const struct {
    ModelKind kind;
    double bezel;
    double w;
    double h;
    double radius;
  } cases[] = {
      {ModelKind::iphone17, 2.4913, 66.517, 144.617, 9.0087},
      {ModelKind::duo, 2.1335, 79.833, 113.533, 9.8665},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(toRaw(c.kind));
    const ModelSpec& phone = ModelTable::spec(c.kind);
    const auto plate = SlabGeometry::screenPlate(phone);
    EXPECT_NEAR(plate.w, c.w, 1e-3);
    EXPECT_NEAR(plate.h, c.h, 1e-3);
    EXPECT_NEAR(plate.radius, c.radius, 1e-4);
    // Width and height lose the same bezel; the radius loses it once.
    EXPECT_NEAR(phone.body.h - plate.h, 2 * c.bezel, 1e-3);
    EXPECT_NEAR(phone.cornerRadius - plate.radius, c.bezel, 1e-4);
  }
}

TEST(SlabGeometry, FoldableBezelLeavesOutTheHingeButThePlateSpansTheBody) {
  const ModelSpec& duo = ModelTable::spec(ModelKind::duo);
  // The hinge is taken off the width only to measure the bezel; the plate below is still cut from
  // the full body width.
  const double bezel = ModelSpec::uniformBezel(duo.body.w - ModelSpec::duoHinge, duo.body.h,
                                               duo.screen.w, duo.screen.h);
  const auto plate = SlabGeometry::screenPlate(duo);
  EXPECT_DOUBLE_EQ(plate.w, duo.body.w - 2 * bezel);
  EXPECT_DOUBLE_EQ(plate.h, duo.body.h - 2 * bezel);

  // The same body without an open form measures its bezel across the full width.
  ModelSpec slab = duo;
  // Done on a copy, as the table's entry is const. Without an open body the hinge is no longer
  // left out, which changes the bezel and so the plate's height.
  slab.openBody.reset();
  EXPECT_NE(SlabGeometry::screenPlate(slab).h, plate.h);
}

TEST(SlabGeometry, PlateRadiusIsAtLeastOne) {
  ModelSpec phone = ModelTable::spec(ModelKind::iphone17);
  // 3 - 2.49 leaves about 0.51, which is raised to 1. With radius 0 the difference is negative and
  // ends at 1 too.
  phone.cornerRadius = 3; // the bezel is about 2.49
  EXPECT_DOUBLE_EQ(SlabGeometry::screenPlate(phone).radius, 1);
  phone.cornerRadius = 0;
  EXPECT_DOUBLE_EQ(SlabGeometry::screenPlate(phone).radius, 1);
}

TEST(SlabGeometry, RearBumps) {
  EXPECT_EQ(SlabGeometry::rearBump(ModelTable::spec(ModelKind::duo)), std::nullopt);

  const ModelSpec& iphone17 = ModelTable::spec(ModelKind::iphone17);
  // 21 is the 5.5 inset plus half of the 31 side. Bumps compare doubles exactly, so the expected
  // values are written as the same sums the code does.
  EXPECT_EQ(SlabGeometry::rearBump(iphone17),
            (SlabGeometry::Bump{71.5 / 2 - 21, 149.6 / 2 - 21, 31, 31, 1.9, 8, 8}));

  // These three share one body size and one bump: its centre lies half its height, 17.5, below the
  // top edge at 75.
  for (const auto kind : {ModelKind::iphone17Pro, ModelKind::iphone18, ModelKind::iphone18Pro}) {
    SCOPED_TRACE(toRaw(kind));
    const ModelSpec& phone = ModelTable::spec(kind);
    EXPECT_EQ(SlabGeometry::rearBump(phone),
              (SlabGeometry::Bump{0, 150.0 / 2 - 17.5, 71.9 - 0.6, 35, 1.7, 11.8 - 0.3, 4}));
  }

  const auto air = SlabGeometry::rearBump(ModelTable::spec(ModelKind::iphoneAir));
  ASSERT_TRUE(air);
  EXPECT_EQ(*air, (SlabGeometry::Bump{0, 156.2 / 2 - 12, 74.7 - 0.6, 24, 2.3, 12.5 - 0.3, 6}));
  // A full-width bump touches the top edge.
  EXPECT_DOUBLE_EQ(air->cy + air->h / 2, 156.2 / 2);
}

TEST(SlabGeometry, KeyboardBandSitsAtThePlateBottom) {
  const ModelSpec& iphone17 = ModelTable::spec(ModelKind::iphone17);
  const auto plate = SlabGeometry::screenPlate(iphone17);

  const auto band = SlabGeometry::keyboardFocus(iphone17, 0.4);
  // The band is 0.4 * 144.617 = 57.847 high, so its centre is (57.847 - 144.617) / 2 = -43.385.
  EXPECT_NEAR(band.cy, -43.385, 1e-3);
  EXPECT_NEAR(band.kbW, 66.517, 1e-3);
  EXPECT_NEAR(band.kbH, 57.847, 1e-3);
  EXPECT_DOUBLE_EQ(band.cy - band.kbH / 2, -plate.h / 2);

  // The whole plate is centred on the body; a fraction of 0 leaves a band of no height on the
  // plate's bottom edge.
  EXPECT_EQ(SlabGeometry::keyboardFocus(iphone17, 1), (SlabGeometry::Focus{0, plate.w, plate.h}));
  EXPECT_EQ(SlabGeometry::keyboardFocus(iphone17, 0),
            (SlabGeometry::Focus{-plate.h / 2, plate.w, 0}));
}

} // namespace
} // namespace tessel
