#pragma once
// The shape of the keys of a key theme.

#include <array>
#include <optional>
#include <string_view>

#include "TesselCore/base/Json.h"
#include "TesselCore/base/RawEnum.h"

namespace tessel {

enum class KeyShape { filled, lines, letters };

// The raw value of each case, in declaration order.
template <>
inline constexpr auto rawCases<KeyShape> = rawTable<KeyShape>({
    {KeyShape::filled, "filled"},
    {KeyShape::lines, "lines"},
    {KeyShape::letters, "letters"},
});
// JSON reading never fails: any value that names no shape reads as `filled`.
template <> inline constexpr RawFallback<KeyShape> rawFallback<KeyShape>{KeyShape::filled, true};

} // namespace tessel
