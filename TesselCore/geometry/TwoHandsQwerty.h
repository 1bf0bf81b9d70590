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

// Every case, in declaration order.
template <> constexpr auto allCases<TwoHandsQwerty>() {
  return std::array{TwoHandsQwerty::each, TwoHandsQwerty::split, TwoHandsQwerty::wide};
}
// The raw text: the case name.
std::string_view toRaw(TwoHandsQwerty arrangement);
// The case with that raw text; absent for any other text.
template <> std::optional<TwoHandsQwerty> fromRaw<TwoHandsQwerty>(std::string_view raw);

// JSON: written as the raw text. Older keyboards stored a switch, so a boolean reads as
// `split` (true) or `each` (false); a text that names no case reads as `each`; any other value
// fails.
template <> struct JsonValue<TwoHandsQwerty> {
  static std::optional<TwoHandsQwerty> read(const Json& json);
  static Json write(TwoHandsQwerty arrangement) { return toRaw(arrangement); }
};

} // namespace tessel
