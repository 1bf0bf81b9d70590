#pragma once
// The shape of the keys of a key theme.

#include <array>
#include <optional>
#include <string_view>

#include "TesselCore/base/Json.h"
#include "TesselCore/base/RawEnum.h"

namespace tessel {

enum class KeyShape { filled, lines, letters };

// Every case, in declaration order.
template <> constexpr auto allCases<KeyShape>() {
  return std::array{KeyShape::filled, KeyShape::lines, KeyShape::letters};
}
// The raw text: the case name.
std::string_view toRaw(KeyShape keyShape);
// The case with that raw text; absent for any other text.
template <> std::optional<KeyShape> fromRaw<KeyShape>(std::string_view raw);

// JSON: the raw text. Reading never fails: a text that names no case, and a value that is not a
// text, read as `filled`.
template <> struct JsonValue<KeyShape> {
  static std::optional<KeyShape> read(const Json& json);
  static Json write(KeyShape keyShape) { return toRaw(keyShape); }
};

} // namespace tessel
