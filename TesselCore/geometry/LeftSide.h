#pragma once
// What the column beside the keys shows. It belongs to the settings record, but the posture
// layouts and saved designs of the geometry and look code carry it too, so it lives here, below
// all of them.

#include <array>
#include <optional>
#include <string_view>

#include "TesselCore/base/Json.h"
#include "TesselCore/base/RawEnum.h"

namespace tessel {

enum class LeftSide { keys, emoji, clips, edit, numbers, candidates, none, buttons };

// Every case, in declaration order.
template <> constexpr auto allCases<LeftSide>() {
  return std::array{LeftSide::keys,    LeftSide::emoji,      LeftSide::clips, LeftSide::edit,
                    LeftSide::numbers, LeftSide::candidates, LeftSide::none,  LeftSide::buttons};
}
// The raw text: the case name.
std::string_view toRaw(LeftSide side);
// The case with that raw text; absent for any other text.
template <> std::optional<LeftSide> fromRaw<LeftSide>(std::string_view raw);

// JSON, wherever the value is stored: it must be a text; a text that names no case reads as
// `keys`, so a choice added by a newer keyboard does not make the whole record unreadable.
template <> struct JsonValue<LeftSide> {
  static std::optional<LeftSide> read(const Json& json);
  static Json write(LeftSide side) { return toRaw(side); }
};

} // namespace tessel
