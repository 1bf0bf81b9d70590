#include <gtest/gtest.h>

#include "TesselCore/geometry/JsonPrinters_test.h"
#include "TesselCore/settings/TesselSettings.h"

namespace tessel {
namespace {

TEST(SettingsLook, KeyLookReadsTheStandardLookWhenNoneIsStored) {
  TesselSettings settings;
  EXPECT_EQ(settings.look, std::nullopt);
  EXPECT_EQ(settings.keyLook(), KeyLook::standard());
  settings.look = KeyLook{.key = "17.sage", .face = KeyFace::heavy};
  EXPECT_EQ(settings.keyLook(), *settings.look);
}

} // namespace
} // namespace tessel
