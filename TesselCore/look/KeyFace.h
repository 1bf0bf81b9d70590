#pragma once
// The typeface of the key labels.

#include <array>
#include <optional>
#include <string_view>

#include "TesselCore/base/Json.h"
#include "TesselCore/base/RawEnum.h"

namespace tessel {

enum class KeyFace { standard, kakuGothic, maruGothic, mincho, heavy, simple };

// Every case, in declaration order.
template <> constexpr auto allCases<KeyFace>() {
  return std::array{KeyFace::standard, KeyFace::kakuGothic, KeyFace::maruGothic,
                    KeyFace::mincho,   KeyFace::heavy,      KeyFace::simple};
}
// The raw text: the case name.
std::string_view toRaw(KeyFace keyFace);
// The case with that raw text; absent for any other text.
template <> std::optional<KeyFace> fromRaw<KeyFace>(std::string_view raw);

// JSON: the raw text; a text that names no case fails (each record decides what it reads instead).
template <> struct JsonValue<KeyFace> {
  static std::optional<KeyFace> read(const Json& json);
  static Json write(KeyFace keyFace) { return toRaw(keyFace); }
};

} // namespace tessel
