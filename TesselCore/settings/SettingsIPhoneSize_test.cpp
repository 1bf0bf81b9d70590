/*
 * Checks the toggle that fits the keyboard to iPhone size: turning it on saves a backup and writes
 * scales and margins, and turning it off restores the backup. The cases also show which
 * calibration keys change the open scale and which later edits end the fit.
 */
#include <gtest/gtest.h>

#include "TesselCore/geometry/PhysicalScale.h"
#include "TesselCore/settings/TesselSettings.h"
#include "TesselCore/testing/JsonPrinters.h"

namespace tessel {
namespace {

using P = BuilderPosture;

TEST(IPhoneSizeFit, OpenScaleIsTheInnerScreenOverTheReference) {
  EXPECT_EQ(IPhoneSizeFit::openScale(true), 1.0);
  EXPECT_EQ(IPhoneSizeFit::openScale(false),
            IPhoneSizeFit::innerPointsPerMM / PhysicalScale::referencePointsPerMM);
}

TEST(IPhoneSizeFit, ToggleRoundTripRestoresTheSettingsExactly) {
  TesselSettings settings;
  settings.landscapeMetrics.reset();
  const TesselSettings before = settings;
  EXPECT_FALSE(settings.iPhoneSizeSelected());
  settings.toggleIPhoneSize();
  EXPECT_TRUE(settings.isIPhoneSize());
  EXPECT_TRUE(settings.iPhoneSizeSelected());
  EXPECT_EQ(settings.preset, Preset::custom);
  EXPECT_EQ(settings.landscapeMetrics, IPhoneSizeFit::landscapeMetrics);
  settings.toggleIPhoneSize();
  EXPECT_EQ(settings, before);
  // The whole map is absent again; an empty one would not equal the untouched record.
  EXPECT_FALSE(settings.postureLayouts);
}

TEST(IPhoneSizeFit, InnerCalibrationDecidesTheOpenScale) {
  // The digits before the x decide: 600 and 700 count as the inner screen, 402 does not. A sign, a
  // space, a missing number or one too long to hold counts as no calibration.
  const struct {
    const char* key;
    bool calibrated;
  } cases[] = {{"700x900@2", true}, {"402x874@3", false}, {"600x1@1", true},
               {"x1@1", false},     {"+700x1@1", false},  {"99999999999999999999x1@1", false},
               {"-700x1@1", false}, {"700", true},        {"70 0x1@1", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    TesselSettings settings;
    settings.pointsPerMM[c.key] = 6;
    EXPECT_EQ(settings.innerCalibrated(), c.calibrated);
    settings.toggleIPhoneSize();
    EXPECT_TRUE(settings.isIPhoneSize());
    const auto open = c.calibrated ? std::nullopt : std::optional(0.9347826086956521);
    EXPECT_EQ(settings.postureLayout(P::openPortrait).keyScale, open);
    EXPECT_EQ(settings.postureLayout(P::openLandscape).keyScale, open);
    EXPECT_EQ(settings.postureLayout(P::closed).keyScale, std::nullopt);
  }
}

TEST(IPhoneSizeFit, ApplyKeepsOtherLayoutFieldsAndLaterChangesEndTheFit) {
  TesselSettings settings;
  settings.setPostureLayout({.side = PanelSide::left}, P::openPortrait);
  settings.setPostureLayout({.keyScale = 1.1, .fullWidth = true}, P::closed);
  settings.otherPosition = PanelPosition{PanelSide::left, 20};
  settings.toggleIPhoneSize();
  EXPECT_EQ(settings.postureLayout(P::openPortrait),
            (PostureLayout{.keyScale = 0.9347826086956521, .side = PanelSide::left}));
  // The closed posture's own 1.1 scale and full width are cleared, leaving nothing to store.
  EXPECT_EQ(settings.postureLayout(P::closed), PostureLayout{});
  EXPECT_EQ(settings.otherPosition, (PanelPosition{PanelSide::left, 7.38}));
  EXPECT_TRUE(settings.isIPhoneSize());

  TesselSettings margin = settings;
  margin.rightMargin = 8;
  EXPECT_FALSE(margin.isIPhoneSize());
  // The changed margin ended the fit, so this toggle applies it afresh and backs up margin 8
  // instead of restoring.
  margin.toggleIPhoneSize();
  EXPECT_TRUE(margin.isIPhoneSize());
  EXPECT_EQ(margin.iPhoneSizeBackup->rightMargin, 8);

  TesselSettings calibrated = settings;
  // A calibrated inner screen expects no scale, so the stored 0.93 no longer matches.
  calibrated.pointsPerMM["600x960@2"] = 6;
  EXPECT_FALSE(calibrated.isIPhoneSize());
}

} // namespace
} // namespace tessel
