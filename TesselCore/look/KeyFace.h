#pragma once
// The typeface of the key labels.

#include <array>
#include <optional>
#include <string_view>

#include "TesselCore/base/Json.h"

namespace tessel {

enum class KeyFace { standard, kakuGothic, maruGothic, mincho, heavy, simple };

// Enumerations with raw values share these names; each one specialises them for itself.
template <class E> constexpr auto allCases();
template <class E> std::optional<E> fromRaw(std::string_view raw);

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
