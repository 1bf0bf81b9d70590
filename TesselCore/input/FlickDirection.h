#pragma once
// The five directions of a flick on a centre key; the raw value indexes a key's flick outputs.

#include <cstdint>

#include "TesselCore/base/RawEnum.h"

namespace tessel {

enum class FlickDirection { center = 0, left = 1, up = 2, right = 3, down = 4 };

template <>
inline constexpr auto rawCases<FlickDirection> = rawTable<FlickDirection, std::int64_t>({
    {FlickDirection::center, 0},
    {FlickDirection::left, 1},
    {FlickDirection::up, 2},
    {FlickDirection::right, 3},
    {FlickDirection::down, 4},
});

} // namespace tessel
