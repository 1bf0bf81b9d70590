#pragma once
// The synthesised sound a key press plays.

#include <array>
#include <optional>
#include <string_view>

#include "TesselCore/base/Json.h"
#include "TesselCore/base/RawEnum.h"

namespace tessel {

enum class KeySound { none, drop, kalimba, marble, xylo, harp, blub, pico };

// Every case, in declaration order.
template <> constexpr auto allCases<KeySound>() {
  return std::array{KeySound::none, KeySound::drop, KeySound::kalimba, KeySound::marble,
                    KeySound::xylo, KeySound::harp, KeySound::blub,    KeySound::pico};
}
// The raw text: the case name.
std::string_view toRaw(KeySound sound);
// The case with that raw text; absent for any other text.
template <> std::optional<KeySound> fromRaw<KeySound>(std::string_view raw);

// JSON: the raw text. The value must be a text; the names of retired sounds ("koto", "kachi",
// "wood", "pon") read as `drop`, and any other unknown text reads as `none`, so a sound that
// this library does not know never makes the settings unreadable.
template <> struct JsonValue<KeySound> {
  static std::optional<KeySound> read(const Json& json);
  static Json write(KeySound sound) { return toRaw(sound); }
};

} // namespace tessel
