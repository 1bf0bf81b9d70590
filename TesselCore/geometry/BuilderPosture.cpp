/*
 * Translates postures to their raw names and back; reading searches the cases through toRaw, so
 * both directions share one spelling and a name must match exactly.
 */
#include "TesselCore/geometry/BuilderPosture.h"

namespace tessel {

std::string_view toRaw(BuilderPosture posture) {
  switch (posture) {
  case BuilderPosture::closed:
    return "closed";
  case BuilderPosture::openPortrait:
    return "openPortrait";
  case BuilderPosture::openLandscape:
    return "openLandscape";
  }
  // Reached only by a value outside the enumerators.
  return "closed";
}

template <> std::optional<BuilderPosture> fromRaw<BuilderPosture>(std::string_view raw) {
  for (const auto posture : allCases<BuilderPosture>()) {
    if (toRaw(posture) == raw) {
      return posture;
    }
  }
  return std::nullopt;
}

} // namespace tessel
