#include "TesselCore/geometry/DisplayProfile.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

TEST(DisplayProfile, KeyIsShortSideByLongSideAtScaleInPlainDecimals) {
  const struct {
    DisplayProfile profile;
    const char* key;
  } cases[] = {
      {{402, 874, 3}, "402x874@3"},
      {{744, 1133, 2}, "744x1133@2"},
      {{0, 0, 1}, "0x0@1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(c.profile.key(), c.key);
  }
}

} // namespace
} // namespace tessel
