#pragma once
// One button of the auxiliary bar above the keys, and where it sits.

#include <array>
#include <optional>
#include <string_view>

#include "TesselCore/base/Json.h"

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

// Enumerations with raw values share these names; each one specialises them for itself.
template <class E> constexpr auto allCases();
template <class E> std::optional<E> fromRaw(std::string_view raw);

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
