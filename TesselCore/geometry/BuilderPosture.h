#pragma once
// The postures of the foldable phone. Their raw names key every posture dictionary (the posture
// layouts of the settings) and end every posture-dependent preference key.

#include <array>
#include <optional>
#include <string_view>

#include "TesselCore/base/RawEnum.h"

namespace tessel {

enum class BuilderPosture { closed, openPortrait, openLandscape };

// Every posture, in declaration order.
template <> constexpr auto allCases<BuilderPosture>() {
  return std::array{BuilderPosture::closed, BuilderPosture::openPortrait,
                    BuilderPosture::openLandscape};
}
// The raw name: the case name.
std::string_view toRaw(BuilderPosture posture);
// The posture with that raw name (case-sensitive); absent for any other text.
template <> std::optional<BuilderPosture> fromRaw<BuilderPosture>(std::string_view raw);

} // namespace tessel
