/*
 * Checks the gauge scales, the table of items, and reading and writing through steps and percents.
 * Step and percent are two views of one setting, so the tests write through one and read through
 * the other. They also cover the haptics switch, which has to stay in line with the stored
 * strength, and the round trip through a snapshot.
 */
#include "TesselCore/look/keyboard/FeelItem.h"

#include <gtest/gtest.h>

#include <limits>

#include "TesselCore/look/FeelScale.h"
#include "TesselCore/testing/JsonPrinters.h"

namespace tessel {
namespace {

TEST(FeelScale, MapsPercentsLogarithmically) {
  const struct {
    const FeelScale& scale;
    double values[5];
  } cases[] = {
      {FeelScale::flick, {0.5, 0.7071, 1.0, 1.4142, 2.0}},
      {FeelScale::longPress, {0.6, 0.4243, 0.3, 0.2121, 0.15}},
      {FeelScale::cursor, {20.0, 14.1421, 10.0, 7.0711, 5.0}},
  };
  for (const auto& c : cases) {
    for (int i = 0; i < 5; ++i) {
      // Equal percent steps multiply the value by an equal factor. The flick scale grows fourfold
      // from 0.5 to 2.0, so 25 percent gives 0.5 times the square root of 2, or 0.7071. Exact
      // comparison works because the scale rounds to four decimals.
      EXPECT_EQ(c.scale.value(i * 25), c.values[i]);
    }
    EXPECT_EQ(c.scale.value(-10), c.values[0]);
    EXPECT_EQ(c.scale.value(400), c.values[4]);
  }
  // Values outside the scale go to its ends. Zero, negative numbers and NaN have no usable
  // logarithm and must give 0, while infinity gives 100.
  EXPECT_EQ(FeelScale::flick.percent(3), 100);
  EXPECT_EQ(FeelScale::flick.percent(0), 0);
  EXPECT_EQ(FeelScale::flick.percent(-1), 0);
  EXPECT_EQ(FeelScale::flick.percent(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(FeelScale::flick.percent(std::numeric_limits<double>::infinity()), 100);
}

TEST(FeelItem, ItemsInOrderWithTheirStepsGaugesAndSounds) {
  const struct {
    FeelItem item;
    const char* raw;
    std::int64_t steps;
    bool gauge, sound;
  } cases[] = {
      {FeelItem::hapticStrength, "hapticStrength", 5, true, false},
      {FeelItem::hapticStyle, "hapticStyle", 3, false, false},
      {FeelItem::keySound, "keySound", 8, false, true},
      {FeelItem::keySoundVolume, "keySoundVolume", 3, true, true},
      {FeelItem::flick, "flick", 5, true, false},
      {FeelItem::longPress, "longPress", 3, true, false},
      {FeelItem::cursorSpeed, "cursorSpeed", 3, true, false},
  };
  std::vector<FeelItem> order;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.raw);
    order.push_back(c.item);
    EXPECT_EQ(toRaw(c.item), c.raw);
    EXPECT_EQ(fromRaw<FeelItem>(c.raw), c.item);
    EXPECT_EQ(stepCount(c.item), c.steps);
    EXPECT_EQ(isGauge(c.item), c.gauge);
    EXPECT_EQ(isSound(c.item), c.sound);
  }
  const auto all = allCases<FeelItem>();
  // The enum's table and the shown list must both follow the order of the cases above.
  EXPECT_EQ(std::vector<FeelItem>(all.begin(), all.end()), order);
  EXPECT_EQ(shownFeelItems(TesselSettings{}), order);
  // The raw name is "cursorSpeed"; the shorter name that the scale uses must not be accepted.
  EXPECT_EQ(fromRaw<FeelItem>("cursor"), std::nullopt);
}

TEST(FeelItem, TouchGaugesAndStepsReadTheSettings) {
  const struct {
    FeelItem item;
    double TesselSettings::*field;
    std::vector<std::pair<double, std::int64_t>> gauges;
  } cases[] = {
      {FeelItem::flick,
       &TesselSettings::flickSensitivity,
       {{0.6, 13}, {0.8, 34}, {1.0, 50}, {1.25, 66}, {1.6, 84}}},
      {FeelItem::longPress, &TesselSettings::longPressDuration, {{0.2, 79}, {0.3, 50}, {0.45, 21}}},
      {FeelItem::cursorSpeed, &TesselSettings::cursorPointsPerChar, {{14, 26}, {10, 50}, {7, 76}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(toRaw(c.item));
    std::int64_t step = 0;
    for (const auto& [value, gauge] : c.gauges) {
      TesselSettings settings;
      settings.*c.field = value;
      // For a flick of 0.6, the logarithm of 0.6 / 0.5 divided by that of 4 is about 0.13, hence
      // 13 percent.
      EXPECT_EQ(feelPercent(c.item, settings), gauge);
      // The pairs are listed in step order, so the counter is the expected index. For the cursor
      // the values fall from 14 to 7 while the index rises.
      EXPECT_EQ(feelIndex(c.item, settings), step++);
    }
  }
  const TesselSettings standard;
  EXPECT_EQ(feelIndex(FeelItem::flick, standard), 2);
  EXPECT_EQ(feelIndex(FeelItem::longPress, standard), 1);
  EXPECT_EQ(feelIndex(FeelItem::cursorSpeed, standard), 1);
  // A hold halfway between two steps goes to the earlier one: 0.25 lies between 0.2 and 0.3 and
  // gives 0, and 0.375 lies between 0.3 and 0.45 and gives 1.
  for (const auto& [hold, step] :
       std::vector<std::pair<double, std::int64_t>>{{0.25, 0}, {0.26, 1}, {0.375, 1}}) {
    TesselSettings settings;
    settings.longPressDuration = hold;
    EXPECT_EQ(feelIndex(FeelItem::longPress, settings), step) << hold;
  }
}

TEST(FeelItem, StepsAndGaugesWriteTheSettings) {
  TesselSettings settings;
  // Index 7 is clamped to 2, the last step, whose value is also 7.
  applyFeelIndex(FeelItem::cursorSpeed, 7, settings);
  EXPECT_EQ(settings.cursorPointsPerChar, 7);
  applyFeelIndex(FeelItem::cursorSpeed, -2, settings);
  EXPECT_EQ(settings.cursorPointsPerChar, 14);
  applyFeelPercent(FeelItem::flick, 75, settings);
  EXPECT_EQ(settings.flickSensitivity, 1.4142);

  applyFeelIndex(FeelItem::keySound, 3, settings);
  EXPECT_EQ(settings.typingFeel().keySound, KeySound::marble);
  // A percent is stored first so that the step chosen next has something to clear: afterwards
  // volumePercent must be absent.
  applyFeelPercent(FeelItem::keySoundVolume, 20, settings);
  applyFeelIndex(FeelItem::keySoundVolume, 2, settings);
  EXPECT_EQ(settings.typingFeel().keySoundVolume(), KeySoundVolume::large);
  EXPECT_EQ(settings.typingFeel().volumePercent(), std::nullopt);

  settings.haptics = false;
  EXPECT_EQ(feelPercent(FeelItem::hapticStrength, settings), 0);
  EXPECT_EQ(feelIndex(FeelItem::hapticStrength, settings), 0);
  // Changing the style stores the whole feel again. The strength must still be off in it, or this
  // write would switch haptics back on.
  applyFeelIndex(FeelItem::hapticStyle, 2, settings);
  EXPECT_FALSE(settings.haptics);
  EXPECT_EQ(settings.feel->hapticStrength(), HapticStrength::off);
  // A percent above zero turns haptics on again and also settles the strength, here lighter for
  // 50.
  applyFeelPercent(FeelItem::hapticStrength, 50, settings);
  EXPECT_TRUE(settings.haptics);
  EXPECT_EQ(settings.feel->hapticStrength(), HapticStrength::lighter);
  EXPECT_EQ(settings.feel->hapticPercent(), 50);
  applyFeelPercent(FeelItem::hapticStrength, 0, settings);
  EXPECT_FALSE(settings.haptics);
  // Choosing a step drops the exact percent, as it does for the volume.
  applyFeelIndex(FeelItem::hapticStrength, 4, settings);
  EXPECT_TRUE(settings.haptics);
  EXPECT_EQ(settings.feel->hapticPercent(), std::nullopt);

  EXPECT_EQ(feelPercent(FeelItem::hapticStrength, TesselSettings{}), 75);
  EXPECT_EQ(feelPercent(FeelItem::keySoundVolume, TesselSettings{}), 60);
}

TEST(FeelSnapshot, CarriesTheHapticsSwitchAcross) {
  TesselSettings source;
  source.haptics = false;
  source.longPressDuration = 0.45;
  const FeelSnapshot snapshot(source);
  TesselSettings target;
  snapshot.apply(target);
  EXPECT_FALSE(target.haptics);
  EXPECT_EQ(target.longPressDuration, 0.45);
  // A snapshot of the target must equal the first one, which covers the fields not checked singly
  // above.
  EXPECT_EQ(FeelSnapshot(target), snapshot);
}

} // namespace
} // namespace tessel
