#pragma once
// The side of the keyboard area that the key panel hugs.

#include <array>
#include <optional>
#include <string_view>

#include "TesselCore/base/Json.h"
#include "TesselCore/base/RawEnum.h"

namespace tessel {

enum class PanelSide { right, left };

// The raw value of each case, in declaration order.
template <>
inline constexpr auto rawCases<PanelSide> = rawTable<PanelSide>({
    {PanelSide::right, "right"},
    {PanelSide::left, "left"},
});

} // namespace tessel
