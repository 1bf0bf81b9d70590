#pragma once
// One button of the auxiliary bar above the keys, and where it sits.

#include <array>
#include <optional>
#include <string_view>

#include "TesselCore/base/Json.h"
#include "TesselCore/base/RawEnum.h"

namespace tessel {

struct BarItem {
  enum class Kind { mic, paste };

  Kind kind = Kind::mic;
  // Horizontal position in bar columns: from the key panel's left edge, in units of one centre
  // key width plus one gap.
  double column = 0;

  // JSON: {"kind", "column"}, both required; a kind that names no button fails the item.
  static std::optional<BarItem> fromJson(const Json& json);
  Json toJson() const;

  bool operator==(const BarItem&) const = default;
};

// Every kind, in declaration order.
template <> constexpr auto allCases<BarItem::Kind>() {
  return std::array{BarItem::Kind::mic, BarItem::Kind::paste};
}
// The raw text: the case name.
std::string_view toRaw(BarItem::Kind kind);
// The kind with that raw text; absent for any other text.
template <> std::optional<BarItem::Kind> fromRaw<BarItem::Kind>(std::string_view raw);

template <> struct JsonValue<BarItem::Kind> {
  static std::optional<BarItem::Kind> read(const Json& json);
  static Json write(BarItem::Kind kind) { return toRaw(kind); }
};

} // namespace tessel
