#pragma once
// The steps of the design builder: first a look, then, per posture of the phone, what the
// column beside the keys shows.

#include <array>
#include <cstdint>
#include <optional>

#include "TesselCore/base/RawEnum.h"

namespace tessel {

enum class BuilderStep {
  look = 0,             // the look: a design of the builder's look groups
  closedSide = 1,       // the side column in the closed posture
  openSide = 2,         // the side column in the open landscape posture
  openPortraitSide = 3, // the side column in the open portrait posture
};

// The raw value of each case, in declaration order; fromRaw accepts 0 to 3 only.
template <>
inline constexpr auto rawCases<BuilderStep> = rawTable<BuilderStep, std::int64_t>({
    {BuilderStep::look, 0},
    {BuilderStep::closedSide, 1},
    {BuilderStep::openSide, 2},
    {BuilderStep::openPortraitSide, 3},
});

} // namespace tessel
