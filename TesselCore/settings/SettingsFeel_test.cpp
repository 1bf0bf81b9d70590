/*
 * Checks how the stored feel and the separate haptics switch combine. Reading masks the strength
 * while the switch is off, writing derives the switch from the feel, and a reset puts both back
 * along with the touch steps. Tests set the fields directly where they need a pair that
 * setTypingFeel would not store.
 */
#include <gtest/gtest.h>

#include "TesselCore/settings/TesselSettings.h"
#include "TesselCore/testing/JsonPrinters.h"

namespace tessel {
namespace {

TEST(SettingsFeel, AFreshRecordReadsTheStandardFeel) {
  const TesselSettings settings;
  EXPECT_EQ(settings.feel, std::nullopt);
  EXPECT_EQ(settings.typingFeel(), TypingFeel::standard());
  EXPECT_EQ(settings.typingFeel().hapticLevel(), 75);
}

TEST(SettingsFeel, HapticsOffHidesTheStrengthAndAChangeStoresItSo) {
  TesselSettings settings;
  settings.haptics = false;
  settings.feel = TypingFeel{HapticStrength::strong, HapticStyle::rigid, KeySound::harp,
                             KeySoundVolume::large, 80};
  // The expected feel has no percent: setting the strength to off on the copy also drops the
  // stored 80.
  EXPECT_EQ(settings.typingFeel(), (TypingFeel{HapticStrength::off, HapticStyle::rigid,
                                               KeySound::harp, KeySoundVolume::large}));
  TypingFeel changed = settings.typingFeel();
  changed.keySound = KeySound::pico;
  // The masked copy is what gets stored, so strong and 80 are gone even if haptics is later set to
  // true.
  settings.setTypingFeel(changed);
  EXPECT_EQ(settings.feel, changed);
  EXPECT_EQ(settings.feel->hapticStrength(), HapticStrength::off);
  EXPECT_EQ(settings.feel->hapticPercent(), std::nullopt);
  EXPECT_FALSE(settings.haptics);
}

TEST(SettingsFeel, WritingAFeelSetsHapticsByItsEffectivePercent) {
  TesselSettings settings;
  TypingFeel off;
  off.setHapticStrength(HapticStrength::off);
  settings.setTypingFeel(off);
  EXPECT_FALSE(settings.haptics);
  EXPECT_EQ(settings.feel, off);

  TypingFeel offWithPercent = off;
  // A percent outranks the strength: off with 10 gives 10 > 0, so haptics go on, while strong with
  // 0 below gives 0 and turns them off.
  offWithPercent.setHapticPercent(10);
  settings.setTypingFeel(offWithPercent);
  EXPECT_TRUE(settings.haptics);

  TypingFeel strongAtZero{HapticStrength::strong};
  strongAtZero.setHapticPercent(0);
  settings.setTypingFeel(strongAtZero);
  EXPECT_FALSE(settings.haptics);
}

TEST(SettingsFeel, ResetRestoresTheFeelHapticsAndTouchSteps) {
  TesselSettings settings;
  settings.haptics = false;
  settings.feel = TypingFeel{HapticStrength::weak, HapticStyle::soft, KeySound::blub};
  settings.flickSensitivity = 1.6;
  settings.longPressDuration = 0.45;
  settings.cursorPointsPerChar = 14;
  settings.resetTypingFeel();
  EXPECT_TRUE(settings.haptics);
  EXPECT_EQ(settings.feel, TypingFeel::standard());
  EXPECT_EQ(settings.flickSensitivity, TesselSettings::defaults().flickSensitivity);
  EXPECT_EQ(settings.longPressDuration, TesselSettings::defaults().longPressDuration);
  EXPECT_EQ(settings.cursorPointsPerChar, TesselSettings::defaults().cursorPointsPerChar);
}

} // namespace
} // namespace tessel
