#pragma once
// Next-key reach: with a next-kana estimate, the likelier of two neighbouring kana keys takes
// the touches near their shared edge, and a flick that goes nearly diagonally is settled in
// favour of the likelier kana. Pure functions of a touch, the key metrics and the estimate.
//
// The middle half of a key (half its width, half its height) always stays with the key; an
// edge moves by at most a quarter of the key's width or height into the less likely key, the
// full quarter once the neighbour is four times as likely. A key only loses touches to this
// rule, never gains any. The transform key 9 and the punctuation key 11 take no part.

#include <optional>

#include "TesselCore/base/Geometry.h"
#include "TesselCore/geometry/KeyMetrics.h"
#include "TesselCore/geometry/KeySlot.h"
#include "TesselCore/input/FlickDirection.h"
#include "TesselCore/input/NextKanaEstimate.h"

namespace tessel::KeyReach {

// The middle part of a key, as a fraction of its width and of its height, that never moves.
inline constexpr double centerShare = 0.5;
// The most an edge moves, as a fraction of the key's width (left and right neighbours) or
// height (neighbours above and below).
inline constexpr double maxShift = 0.25;
// The share ratio at which an edge has moved by maxShift.
inline constexpr double fullRatio = 4.0;
// How close to a diagonal, in degrees, a flick must be for the estimate to settle it.
inline constexpr double diagonalBand = 12;
// Added to every share before taking a ratio, so that a key without share still compares.
inline constexpr double shareMargin = 0.02;

// True for the centre keys 0 to 8 and 10: the kana keys, not the transform key 9, not the
// punctuation key 11, nothing outside 0 to 11.
bool isLetterKey(int index);

// The key that takes a touch at the point (panel coordinates): the key layout's slot, or a
// likelier neighbouring letter key when the touch lies outside the middle half of a letter key
// and within the neighbour's reach (the likeliest such neighbour; on equal shares the first of
// left, right, above, below). The protected centre key, when given, keeps every touch on it.
// Absent outside the keyboard and for a coordinate that is not finite.
std::optional<KeySlot> slot(Point point, const KeyMetrics& metrics,
                            const std::optional<NextKanaEstimate>& estimate,
                            std::optional<int> protect = std::nullopt);

// The direction to use for a flick resolved as `resolved` on centre key `key` with vector
// (dx, dy): within 12° of a diagonal, the one of its horizontal and vertical directions whose
// kana (the first character of the kana key's output) the estimate finds likelier. Unchanged
// without an estimate, for a tap, for a key that is not a character key of the kana table, on
// equal shares, and for a vector that is not a number.
FlickDirection direction(FlickDirection resolved, int key, double dx, double dy,
                         const std::optional<NextKanaEstimate>& estimate);

} // namespace tessel::KeyReach
