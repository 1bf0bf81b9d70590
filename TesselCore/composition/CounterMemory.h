#pragma once
// How often the user committed each counter word after a number, so that the counters used most
// are offered first. Only the default counters of the alphanumeric word source are counted. A
// value type; the host stores its JSON form.

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "TesselCore/base/JsonFields.h"

namespace tessel {

struct CounterMemory {
  // Commits of each counter word, under the default counter's own spelling; saturating.
  std::map<std::string, std::int64_t> counts;

  // Counts one more use of a default counter; any other text is ignored.
  void record(std::string_view counter);
  // The defaults, a counter with a higher count first; equal counts (and texts that are not
  // default counters, which count 0) keep their order.
  std::vector<std::string> order(std::span<const std::string> defaults) const;

  bool operator==(const CounterMemory&) const = default;
};

// JSON: {"counts": {counter: integer}}, required.
template <>
inline constexpr auto jsonFields<CounterMemory> =
    std::tuple{field("counts", &CounterMemory::counts)};

} // namespace tessel
