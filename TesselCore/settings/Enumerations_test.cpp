// Every enumeration the settings record carries: each case round-trips through its raw value
// and through JSON, and no two cases share a raw value.

#include <set>

#include <gtest/gtest.h>

#include "TesselCore/base/InputMode.h"
#include "TesselCore/geometry/BarItem.h"
#include "TesselCore/geometry/BuilderPosture.h"
#include "TesselCore/geometry/LeftSide.h"
#include "TesselCore/geometry/PanelSide.h"
#include "TesselCore/geometry/Preset.h"
#include "TesselCore/geometry/TwoHandsQwerty.h"
#include "TesselCore/look/DrawStyle.h"
#include "TesselCore/look/HapticStrength.h"
#include "TesselCore/look/HapticStyle.h"
#include "TesselCore/look/KeyFace.h"
#include "TesselCore/look/KeyShape.h"
#include "TesselCore/look/KeySound.h"
#include "TesselCore/look/KeySoundVolume.h"
#include "TesselCore/look/KeyStyle.h"
#include "TesselCore/look/KeyTextColor.h"
#include "TesselCore/voice/VoiceLanguage.h"
#include "TesselCore/voice/VoiceModel.h"

namespace tessel {
namespace {

// An empty fixture: it only carries the enumeration type into the typed tests as TypeParam.
template <class E> class Enumeration : public testing::Test {};
using Enumerations =
    testing::Types<BarItem::Kind, BuilderPosture, LeftSide, PanelSide, Preset, TwoHandsQwerty,
                   InputMode, DrawStyle, HapticStrength, HapticStyle, KeyFace, KeyShape, KeySound,
                   KeySoundVolume, KeyStyle, KeyTextColor, VoiceLanguage, VoiceModel>;
// Runs each typed test below once per listed type, so a new enumeration is covered only after it
// joins the list.
TYPED_TEST_SUITE(Enumeration, Enumerations);

TYPED_TEST(Enumeration, EveryCaseRoundTripsThroughItsRawValueAndJson) {
  std::set<RawType<TypeParam>> raws;
  // Only values that allCases returns are visited. The insertion reports false for a raw value
  // already in the set, which exposes two cases sharing one.
  for (const auto value : allCases<TypeParam>()) {
    const auto raw = toRaw(value);
    EXPECT_TRUE(raws.insert(raw).second) << "raw value used twice: " << raw;
    EXPECT_EQ(fromRaw<TypeParam>(raw), value) << raw;
    EXPECT_EQ(JsonValue<TypeParam>::read(JsonValue<TypeParam>::write(value)), value) << raw;
  }
}

// Reading JSON must agree with the type's rawFallback, whether that holds a case or nothing, while
// fromRaw gives nothing in either situation.
TYPED_TEST(Enumeration, AnUnknownRawValueGivesNothingOrTheFallback) {
  // The branch is chosen at compile time because a text raw value cannot be built from -1, nor a
  // number from the string.
  if constexpr (std::same_as<RawType<TypeParam>, std::string_view>) {
    EXPECT_FALSE(fromRaw<TypeParam>("no such case"));
    EXPECT_EQ(JsonValue<TypeParam>::read(Json("no such case")), rawFallback<TypeParam>.value);
  } else {
    // This relies on no number-backed enumeration using -1 as a real raw value.
    EXPECT_FALSE(fromRaw<TypeParam>(-1));
    EXPECT_EQ(JsonValue<TypeParam>::read(Json(-1)), rawFallback<TypeParam>.value);
  }
}

} // namespace
} // namespace tessel
