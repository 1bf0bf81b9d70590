#pragma once
// The QWERTY arrangement in two-hands mode. It belongs to the settings record, but the posture
// layouts carry it too, so it lives here, below both.

#include <array>
#include <optional>
#include <string_view>

#include "TesselCore/base/Json.h"
#include "TesselCore/base/RawEnum.h"

namespace tessel {

enum class TwoHandsQwerty { each, split, wide };

// The raw value of each case, in declaration order.
template <>
inline constexpr auto rawCases<TwoHandsQwerty> = rawTable<TwoHandsQwerty>({
    {TwoHandsQwerty::each, "each"},
    {TwoHandsQwerty::split, "split"},
    {TwoHandsQwerty::wide, "wide"},
});

// A text that names no case reads as `each`.
template <>
inline constexpr RawFallback<TwoHandsQwerty> rawFallback<TwoHandsQwerty>{TwoHandsQwerty::each};

// JSON: written as the raw text. Older keyboards stored a switch, so a boolean reads as
// `split` (true) or `each` (false); a text reads as its case or the fallback; any other value
// fails.
template <> struct JsonValue<TwoHandsQwerty> {
  static std::optional<TwoHandsQwerty> read(const Json& json);
  static Json write(TwoHandsQwerty arrangement) { return toRaw(arrangement); }
};

} // namespace tessel
