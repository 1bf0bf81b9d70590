#pragma once
// The kind of haptic tap a key press gives.

#include <array>
#include <optional>
#include <string_view>

#include "TesselCore/base/Json.h"
#include "TesselCore/base/RawEnum.h"

namespace tessel {

enum class HapticStyle { soft, standard, rigid };

// The raw value of each case, in declaration order.
template <>
inline constexpr auto rawCases<HapticStyle> = rawTable<HapticStyle>({
    {HapticStyle::soft, "soft"},
    {HapticStyle::standard, "standard"},
    {HapticStyle::rigid, "rigid"},
});

} // namespace tessel
