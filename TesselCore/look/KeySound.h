#pragma once
// The synthesised sound a key press plays.

#include <array>
#include <optional>
#include <string_view>

#include "TesselCore/base/Json.h"
#include "TesselCore/base/RawEnum.h"

namespace tessel {

enum class KeySound { none, drop, kalimba, marble, xylo, harp, blub, pico };

// The raw value of each case, in declaration order.
template <>
inline constexpr auto rawCases<KeySound> = rawTable<KeySound>({
    {KeySound::none, "none"},
    {KeySound::drop, "drop"},
    {KeySound::kalimba, "kalimba"},
    {KeySound::marble, "marble"},
    {KeySound::xylo, "xylo"},
    {KeySound::harp, "harp"},
    {KeySound::blub, "blub"},
    {KeySound::pico, "pico"},
});

// A sound that this library does not know never makes the settings unreadable: an unknown text
// reads as `none`.
template <> inline constexpr RawFallback<KeySound> rawFallback<KeySound>{KeySound::none};

// JSON: the raw text, which must be a text; the names of retired sounds ("koto", "kachi",
// "wood", "pon") read as `drop`, any other unknown text as the fallback.
template <> struct JsonValue<KeySound> {
  static std::optional<KeySound> read(const Json& json);
  static Json write(KeySound sound) { return toRaw(sound); }
};

} // namespace tessel
