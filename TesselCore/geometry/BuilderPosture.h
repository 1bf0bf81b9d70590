#pragma once
// The postures of the foldable phone. Their raw names key every posture dictionary (the posture
// layouts of the settings) and end every posture-dependent preference key.

#include <array>
#include <optional>
#include <string_view>

namespace tessel {

enum class BuilderPosture { closed, openPortrait, openLandscape };

// Enumerations with raw values share these names; each one specialises them for itself.
template <class E> constexpr auto allCases();
template <class E> std::optional<E> fromRaw(std::string_view raw);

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
