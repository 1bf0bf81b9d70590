#pragma once
// Turns a touch on the marked text into a clause length.

#include <cstdint>
#include <optional>
#include <span>

#include "TesselCore/base/Geometry.h"

namespace tessel::ReadingBoundary {

// The number of characters before the character boundary nearest to x, from 1 to the number of
// frames; nothing for no frames. The boundary after a character lies at its right edge, or
// halfway to the next frame's left edge; on equal distances the earlier boundary wins.
std::optional<std::int64_t> nearest(double x, std::span<const Rect> charFrames);

} // namespace tessel::ReadingBoundary
