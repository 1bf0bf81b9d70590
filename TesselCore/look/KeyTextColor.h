#pragma once
// The label colour choice of a key look: follow the fills, or white or black labels.

#include <array>
#include <optional>
#include <string_view>

#include "TesselCore/base/Json.h"
#include "TesselCore/base/RawEnum.h"

namespace tessel {

// `auto` is a C++ keyword; its raw text is still "auto".
enum class KeyTextColor { auto_, white, black };

// Every case, in declaration order.
template <> constexpr auto allCases<KeyTextColor>() {
  return std::array{KeyTextColor::auto_, KeyTextColor::white, KeyTextColor::black};
}
// The raw text: the case name.
std::string_view toRaw(KeyTextColor keyTextColor);
// The case with that raw text; absent for any other text.
template <> std::optional<KeyTextColor> fromRaw<KeyTextColor>(std::string_view raw);

// JSON: the raw text; a text that names no case fails (the key look reads that as `auto`).
template <> struct JsonValue<KeyTextColor> {
  static std::optional<KeyTextColor> read(const Json& json);
  static Json write(KeyTextColor keyTextColor) { return toRaw(keyTextColor); }
};

} // namespace tessel
