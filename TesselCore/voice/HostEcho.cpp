/*
 * Compares the context on each side of the cursor with its saved copy, allowing for a host that
 * now shows more or less of it.
 */
#include "TesselCore/voice/HostEcho.h"

#include "TesselCore/base/Canonical.h"

namespace tessel::HostEcho {

bool unchanged(std::optional<std::string_view> before, std::optional<std::string_view> after,
               std::string_view savedBefore, std::string_view savedAfter) {
  const std::string_view currentBefore = before.value_or("");
  const std::string_view currentAfter = after.value_or("");
  // With no text before the cursor either time the answer is false, even if the after-texts match.
  if (currentBefore.empty() && savedBefore.empty()) {
    return false;
  }
  // The guards let an empty text match only another empty one.
  const bool beforeMatches =
      canonicallyEqual(currentBefore, savedBefore) ||
      (!currentBefore.empty() && !savedBefore.empty() &&
       (hasSuffix(savedBefore, currentBefore) || hasSuffix(currentBefore, savedBefore)));
  const bool afterMatches =
      canonicallyEqual(currentAfter, savedAfter) ||
      (!currentAfter.empty() && !savedAfter.empty() &&
       (hasPrefix(savedAfter, currentAfter) || hasPrefix(currentAfter, savedAfter)));
  return beforeMatches && afterMatches;
}

} // namespace tessel::HostEcho
