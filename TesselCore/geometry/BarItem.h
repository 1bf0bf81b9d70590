#pragma once
// One button of the auxiliary bar above the keys, and where it sits.

#include <array>
#include <optional>
#include <string_view>

#include "TesselCore/base/JsonFields.h"
#include "TesselCore/base/RawEnum.h"

namespace tessel {

struct BarItem {
  enum class Kind { mic, paste };

  Kind kind = Kind::mic;
  // Horizontal position in bar columns: from the key panel's left edge, in units of one centre
  // key width plus one gap.
  double column = 0;

  bool operator==(const BarItem&) const = default;
};

// The raw value of each case, in declaration order.
template <>
inline constexpr auto rawCases<BarItem::Kind> = rawTable<BarItem::Kind>({
    {BarItem::Kind::mic, "mic"},
    {BarItem::Kind::paste, "paste"},
});

// JSON: both required; a kind that names no button fails the item.
template <>
inline constexpr auto jsonFields<BarItem> =
    std::tuple{field("kind", &BarItem::kind), field("column", &BarItem::column)};

} // namespace tessel
