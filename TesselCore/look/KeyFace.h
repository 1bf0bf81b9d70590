#pragma once
// The typeface of the key labels.

#include <array>
#include <optional>
#include <string_view>

#include "TesselCore/base/Json.h"
#include "TesselCore/base/RawEnum.h"

namespace tessel {

enum class KeyFace { standard, kakuGothic, maruGothic, mincho, heavy, simple };

// The raw value of each case, in declaration order.
template <>
inline constexpr auto rawCases<KeyFace> = rawTable<KeyFace>({
    {KeyFace::standard, "standard"},
    {KeyFace::kakuGothic, "kakuGothic"},
    {KeyFace::maruGothic, "maruGothic"},
    {KeyFace::mincho, "mincho"},
    {KeyFace::heavy, "heavy"},
    {KeyFace::simple, "simple"},
});

} // namespace tessel
