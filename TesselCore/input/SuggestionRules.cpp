#include "TesselCore/input/SuggestionRules.h"

#include <algorithm>
#include <array>

#include "TesselCore/base/Canonical.h"

namespace tessel::SuggestionRules {
namespace {

constexpr std::array<std::int64_t, 6> cutOffIds = {11, 21, 23, 31, 44, 45};
// This id is a cut-off form only for words ending in し.
constexpr std::int64_t shiEndingId = 1283;
constexpr std::string_view shiEnding = "し";

} // namespace

bool isCutOff(std::string_view word, std::int64_t lcid) {
  if (std::find(cutOffIds.begin(), cutOffIds.end(), lcid) != cutOffIds.end()) {
    return true;
  }
  return lcid == shiEndingId && hasSuffix(word, shiEnding);
}

} // namespace tessel::SuggestionRules
