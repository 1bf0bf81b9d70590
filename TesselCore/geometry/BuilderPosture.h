#pragma once
// The postures of the foldable phone. Their raw names key every posture dictionary (the posture
// layouts of the settings) and end every posture-dependent preference key.

#include <array>
#include <optional>
#include <string_view>

#include "TesselCore/base/RawEnum.h"

namespace tessel {

enum class BuilderPosture { closed, openPortrait, openLandscape };

// The raw value of each case, in declaration order.
template <>
inline constexpr auto rawCases<BuilderPosture> = rawTable<BuilderPosture>({
    {BuilderPosture::closed, "closed"},
    {BuilderPosture::openPortrait, "openPortrait"},
    {BuilderPosture::openLandscape, "openLandscape"},
});

// The posture of a phone that is (not) unfolded and held sideways (or upright); a phone that is
// not unfolded is closed whichever way it is held.
constexpr BuilderPosture builderPosture(bool unfolded, bool landscape) {
  if (!unfolded) {
    return BuilderPosture::closed;
  }
  return landscape ? BuilderPosture::openLandscape : BuilderPosture::openPortrait;
}

// True for the two open postures.
constexpr bool isOpen(BuilderPosture posture) {
  return posture != BuilderPosture::closed;
}

} // namespace tessel
