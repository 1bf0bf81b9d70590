#pragma once
// The input mode of the keyboard: kana, alphabet or number, cycled in that order.

#include <array>
#include <cstdint>
#include <optional>

#include "TesselCore/base/RawEnum.h"

namespace tessel {

enum class InputMode { kana = 0, alphabet = 1, number = 2 };

// Every mode, in cycle order.
template <> constexpr auto allCases<InputMode>() {
  return std::array{InputMode::kana, InputMode::alphabet, InputMode::number};
}
// The raw value: kana 0, alphabet 1, number 2.
constexpr std::int64_t toRaw(InputMode mode) {
  return static_cast<std::int64_t>(mode);
}
// The mode with that raw value; absent outside 0 to 2.
template <> std::optional<InputMode> fromRaw<InputMode>(std::int64_t raw);

// The mode after this one: kana → alphabet → number → kana.
InputMode next(InputMode mode);

} // namespace tessel
