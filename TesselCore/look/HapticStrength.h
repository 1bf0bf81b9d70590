#pragma once
// How strong the haptic tap of a key press is; stored as the integers 0 to 4.

#include <array>
#include <cstdint>
#include <optional>

#include "TesselCore/base/Json.h"
#include "TesselCore/base/RawEnum.h"

namespace tessel {

enum class HapticStrength { off = 0, weak = 1, lighter = 2, standard = 3, strong = 4 };

// The raw value of each case, in declaration order.
template <>
inline constexpr auto rawCases<HapticStrength> = rawTable<HapticStrength, std::int64_t>({
    {HapticStrength::off, 0},
    {HapticStrength::weak, 1},
    {HapticStrength::lighter, 2},
    {HapticStrength::standard, 3},
    {HapticStrength::strong, 4},
});

} // namespace tessel
