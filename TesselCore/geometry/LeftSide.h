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

// The raw value of each case, in declaration order.
template <>
inline constexpr auto rawCases<LeftSide> = rawTable<LeftSide>({
    {LeftSide::keys, "keys"},
    {LeftSide::emoji, "emoji"},
    {LeftSide::clips, "clips"},
    {LeftSide::edit, "edit"},
    {LeftSide::numbers, "numbers"},
    {LeftSide::candidates, "candidates"},
    {LeftSide::none, "none"},
    {LeftSide::buttons, "buttons"},
});
// JSON: a text that names no case reads as `keys`, so a choice added by a newer keyboard does
// not make the whole record unreadable; a value that is not a text fails.
template <> inline constexpr RawFallback<LeftSide> rawFallback<LeftSide>{LeftSide::keys};

} // namespace tessel
