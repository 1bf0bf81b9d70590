#pragma once
// The coarse loudness of the key sound.

#include <array>
#include <optional>
#include <string_view>

#include "TesselCore/base/Json.h"
#include "TesselCore/base/RawEnum.h"

namespace tessel {

enum class KeySoundVolume { small, medium, large };

// The raw value of each case, in declaration order.
template <>
inline constexpr auto rawCases<KeySoundVolume> = rawTable<KeySoundVolume>({
    {KeySoundVolume::small, "small"},
    {KeySoundVolume::medium, "medium"},
    {KeySoundVolume::large, "large"},
});

} // namespace tessel
