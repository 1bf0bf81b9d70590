#pragma once
// The input mode of the keyboard: kana, alphabet or number, cycled in that order.

#include <array>
#include <cstdint>
#include <optional>

#include "TesselCore/base/RawEnum.h"

namespace tessel {

enum class InputMode { kana = 0, alphabet = 1, number = 2 };

// The raw value of each case, in declaration order.
template <>
inline constexpr auto rawCases<InputMode> = rawTable<InputMode, std::int64_t>({
    {InputMode::kana, 0},
    {InputMode::alphabet, 1},
    {InputMode::number, 2},
});

// The mode after this one: kana → alphabet → number → kana.
InputMode next(InputMode mode);

} // namespace tessel
