#pragma once
// The layout preset of the settings record. The size backup of the geometry code stores it too,
// so it lives here, below both.

#include <array>
#include <optional>
#include <string_view>

#include "TesselCore/base/Json.h"
#include "TesselCore/base/RawEnum.h"

namespace tessel {

enum class Preset { iphone18pro, oneHand, custom };

// The raw value of each case, in declaration order.
template <>
inline constexpr auto rawCases<Preset> = rawTable<Preset>({
    {Preset::iphone18pro, "iphone18pro"},
    {Preset::oneHand, "oneHand"},
    {Preset::custom, "custom"},
});

// The Japanese name shown for the preset.
std::string_view title(Preset preset);

} // namespace tessel
