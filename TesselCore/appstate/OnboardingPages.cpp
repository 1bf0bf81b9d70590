/*
 * Translates page numbers saved by two earlier flows through one table per flow and one shared
 * lookup. The old number is the index, so the order and length of each table describe the old flow
 * and must stay fixed when current pages change.
 */
#include "TesselCore/appstate/OnboardingPages.h"

#include <cstddef>

namespace tessel::OnboardingPages {
namespace {

// Pages of each earlier flow, indexed by the old page number.
constexpr std::array firstFlow = {add, fullAccess, paste, switchTry, switchTry};
constexpr std::array secondFlow = {welcome, add, fullAccess, paste, look, switchTry};

template <std::size_t N>
std::int64_t mapped(const std::array<std::int64_t, N>& flow, std::int64_t page) {
  // The range is checked before the cast to an unsigned type, which would turn -1 into a huge
  // index.
  if (page < 0 || page >= static_cast<std::int64_t>(N)) {
    return welcome;
  }
  return flow[static_cast<std::size_t>(page)];
}

} // namespace

std::int64_t migrate(std::int64_t oldPage) {
  return mapped(firstFlow, oldPage);
}

std::int64_t migrateV2(std::int64_t page) {
  return mapped(secondFlow, page);
}

} // namespace tessel::OnboardingPages
