#pragma once
// The flick key panel laid out from its metrics: its size, every key's frame, and the key under
// a point. Panel coordinates: origin at the panel's top-left corner, y downwards.
//
// Five columns (left keys, three centre columns, the right column of delete, space and a
// double-height enter) and four rows, with one gap between neighbouring keys and none outside.

#include <array>
#include <optional>

#include "TesselCore/base/Geometry.h"
#include "TesselCore/geometry/KeyMetrics.h"
#include "TesselCore/geometry/KeySlot.h"

namespace tessel::KeyLayout {

// One frame per slot, in the order of KeySlot::all() (look one up by KeySlot::ordinal()).
using Frames = std::array<Rect, KeySlot::count>;

// Side-to-centre width ratio that fill() assumes when the centre width gives none.
inline constexpr double fallbackSideRatio = 0.78;

// Width 2 × side + 3 × centre + 4 × gap; height 4 × key height + 3 × gap.
Size panelSize(const KeyMetrics& metrics);

// The metrics with both key widths refitted, in their present ratio, so that the panel is
// exactly `width` wide; key height and gap unchanged. Below 4 gaps both widths become 0.
KeyMetrics fill(const KeyMetrics& metrics, double width);

// Every key's frame.
Frames frames(const KeyMetrics& metrics);

// The key under the point: each frame grown by half a gap on every side (so the gaps are shared
// out between neighbours), minimum edges included, maximum edges not. Absent outside the panel,
// for a coordinate that is not a number, and where no grown frame reaches.
std::optional<KeySlot> slot(Point point, const KeyMetrics& metrics);

} // namespace tessel::KeyLayout
