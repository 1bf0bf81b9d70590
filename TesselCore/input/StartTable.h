#pragma once
// How often committed readings began with each kana: the counts behind the next-kana estimate
// at the start of a word. The host keeps it as JSON {"counts": {"か": 12, ...}}.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "TesselCore/base/JsonFields.h"

namespace tessel {

struct StartTable {
  // Count per one-character text, a base kana (see NextKana::base).
  std::map<std::string, std::int64_t> counts;

  // The sum of all counts, added in key order; absent when a step overflows 64 bits.
  std::optional<std::int64_t> total() const;

  // Counts the first character of a committed reading under its base form, when that base form
  // belongs to a key of the kana table; an empty reading and one that begins with anything
  // else change nothing. A count already at the largest value stays there.
  void count(std::string_view reading);

  bool operator==(const StartTable&) const = default;
};

// JSON: "counts" required; every count an integer.
template <>
inline constexpr auto jsonFields<StartTable> = std::tuple{field("counts", &StartTable::counts)};

} // namespace tessel
