/*
 * Tallies the first kana of each reading and sums the tallies with overflow checks.
 */
#include "TesselCore/input/StartTable.h"

#include <limits>

#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/Graphemes.h"
#include "TesselCore/input/NextKana.h"

namespace tessel {

std::optional<std::int64_t> StartTable::total() const {
  std::int64_t sum = 0;
  for (const auto& entry : counts) {
    // Stops at the first overflowing step, even if a later negative count would bring the sum back
    // into range.
    if (__builtin_add_overflow(sum, entry.second, &sum)) {
      return std::nullopt;
    }
  }
  return sum;
}

void StartTable::count(std::string_view reading) {
  if (reading.empty()) {
    return;
  }
  std::string base = NextKana::base(nfcKey(firstGraphemes(reading, 1)));
  if (!NextKana::key(base)) {
    return;
  }
  std::int64_t& value = counts[std::move(base)];
  if (value < std::numeric_limits<std::int64_t>::max()) {
    ++value;
  }
}

} // namespace tessel
