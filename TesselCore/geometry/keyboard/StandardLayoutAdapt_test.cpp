/*
 * Checks adaptStandardLayout by comparing whole settings records, so a stray change to some other
 * field fails as well as a wrong metric.
 */
#include "TesselCore/geometry/keyboard/StandardLayoutAdapt.h"

#include <gtest/gtest.h>

#include "TesselCore/geometry/StandardLayout.h"
#include "TesselCore/testing/JsonPrinters.h"

namespace tessel {
namespace {

TEST(StandardLayoutAdapt, WritesThePortraitMetricsOnlyForTheStandardPreset) {
  TesselSettings settings;
  // Set before the copy, so both records carry 10 and the call has to pass it on as the margin.
  settings.rightMargin = 10;
  TesselSettings expected = settings;
  expected.metrics = StandardLayout::metrics(402, 0, 0, 1.2, 10);
  adaptStandardLayout(settings, 402, 0, 0, 1.2);
  EXPECT_EQ(settings, expected);

  for (const Preset preset : {Preset::oneHand, Preset::custom}) {
    TesselSettings other;
    other.preset = preset;
    const TesselSettings before = other;
    adaptStandardLayout(other, 402, 0, 0, 1.2);
    EXPECT_EQ(other, before);
  }
}

} // namespace
} // namespace tessel
