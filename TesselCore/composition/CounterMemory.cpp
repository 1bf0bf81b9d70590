/*
 * Counts the commits of default counters and ranks a list by those counts. Both sides first look
 * the text up through nfcKey, so spellings with the same key share one count.
 */
#include "TesselCore/composition/CounterMemory.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include "TesselCore/base/Canonical.h"
#include "TesselCore/words/AlnumWords.h"

namespace tessel {
namespace {

// The default counter that the text spells, in the defaults' own form.
std::optional<std::string> defaultCounter(std::string_view text) {
  const std::string key = nfcKey(text);
  const auto& counters = AlnumWords::defaultCounters();
  // The defaults are compared as they stand, so they must already have the form nfcKey gives.
  const auto found = std::find(counters.begin(), counters.end(), key);
  return found == counters.end() ? std::nullopt : std::optional(*found);
}

} // namespace

void CounterMemory::record(std::string_view counter) {
  if (const auto known = defaultCounter(counter)) {
    auto& count = counts[*known];
    // A stored count may already be at the limit, and signed overflow would be undefined.
    if (count < std::numeric_limits<std::int64_t>::max()) {
      ++count;
    }
  }
}

std::vector<std::string> CounterMemory::order(std::span<const std::string> defaults) const {
  std::vector<std::pair<std::int64_t, const std::string*>> ranked;
  ranked.reserve(defaults.size());
  for (const auto& text : defaults) {
    std::int64_t count = 0;
    if (const auto known = defaultCounter(text)) {
      if (const auto found = counts.find(*known); found != counts.end()) {
        count = found->second;
      }
    }
    ranked.emplace_back(count, &text);
  }
  // A stable sort with a strict comparison: a, b, c, d with counts 0, 2, 1, 0 gives b, c, a, d.
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<std::string> ordered;
  ordered.reserve(ranked.size());
  for (const auto& [count, text] : ranked) {
    ordered.push_back(*text);
  }
  return ordered;
}

} // namespace tessel
