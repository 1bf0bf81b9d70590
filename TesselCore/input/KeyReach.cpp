#include "TesselCore/input/KeyReach.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "TesselCore/base/Graphemes.h"
#include "TesselCore/geometry/KeyLayout.h"
#include "TesselCore/input/KanaTables.h"

namespace tessel::KeyReach {
namespace {

constexpr int columns = 3;
constexpr int transformKey = 9;
constexpr int punctuationKey = 11;
constexpr double diagonalDegrees = 45;

enum class Side { left, right, above, below };

struct Neighbour {
  Side side;
  int index;
};

// The neighbours of a centre key in the order they are weighed: left, right, above, below.
// Those outside the grid are left out; `count` says how many there are.
struct Neighbours {
  std::array<Neighbour, 4> items{};
  std::size_t count = 0;
};

Neighbours neighboursOf(int index) {
  Neighbours result;
  const auto add = [&](Side side, int neighbour) {
    result.items[result.count++] = {side, neighbour};
  };
  const int column = index % columns;
  if (column > 0) {
    add(Side::left, index - 1);
  }
  if (column < columns - 1) {
    add(Side::right, index + 1);
  }
  if (index - columns >= 0) {
    add(Side::above, index - columns);
  }
  if (index + columns < static_cast<int>(KanaTables::keyCount)) {
    add(Side::below, index + columns);
  }
  return result;
}

// How far the point lies inside r from the middle line between r and its neighbour's frame n.
double depthInto(Side side, const Rect& r, const Rect& n, Point p) {
  switch (side) {
  case Side::left:
    return p.x - (n.maxX() + r.minX()) / 2;
  case Side::right:
    return (r.maxX() + n.minX()) / 2 - p.x;
  case Side::above:
    return p.y - (n.maxY() + r.minY()) / 2;
  case Side::below:
    return (r.maxY() + n.minY()) / 2 - p.y;
  }
  return 0;
}

const Rect& centerFrame(const KeyLayout::Frames& frames, int index) {
  return frames[KeySlot{KeySlot::Center{index}}.ordinal()];
}

} // namespace

bool isLetterKey(int index) {
  return index >= 0 && index < static_cast<int>(KanaTables::keyCount) && index != transformKey &&
         index != punctuationKey;
}

std::optional<KeySlot> slot(Point point, const KeyMetrics& metrics,
                            const std::optional<NextKanaEstimate>& estimate,
                            std::optional<int> protect) {
  if (!std::isfinite(point.x) || !std::isfinite(point.y)) {
    return std::nullopt;
  }
  const auto touched = KeyLayout::slot(point, metrics);
  const auto* center = touched ? std::get_if<KeySlot::Center>(&touched->value) : nullptr;
  if (!estimate || center == nullptr || !isLetterKey(center->index)) {
    return touched;
  }
  const int index = center->index;
  // The protected key keeps every touch on it, so no neighbour can take one.
  if (protect == index) {
    return touched;
  }
  const KeyLayout::Frames frames = KeyLayout::frames(metrics);
  const Rect& r = centerFrame(frames, index);
  const double keep = (1 - centerShare) / 2;
  if (r.insetBy(r.width() * keep, r.height() * keep).contains(point)) {
    return touched;
  }
  const auto shares = estimate->keyShares();
  const double own = shares[static_cast<std::size_t>(index)] + shareMargin;
  std::optional<int> winner;
  double winnerShare = 0;
  const Neighbours neighbours = neighboursOf(index);
  for (std::size_t i = 0; i < neighbours.count; ++i) {
    const auto [side, neighbour] = neighbours.items[i];
    if (!isLetterKey(neighbour)) {
      continue;
    }
    const double share = shares[static_cast<std::size_t>(neighbour)];
    const double extent = side == Side::left || side == Side::right ? r.width() : r.height();
    const double ratio = std::log(own / (share + shareMargin)) / std::log(fullRatio);
    // A ratio that is not a number (from shares no estimate gives) moves nothing.
    const double reach = std::clamp(ratio, -1.0, 1.0) * maxShift * extent;
    if (!(reach < 0)) {
      continue;
    }
    const double depth = depthInto(side, r, centerFrame(frames, neighbour), point);
    if (depth < -reach && (!winner || share > winnerShare)) {
      winner = neighbour;
      winnerShare = share;
    }
  }
  return winner ? KeySlot{KeySlot::Center{*winner}} : touched;
}

FlickDirection direction(FlickDirection resolved, int key, double dx, double dy,
                         const std::optional<NextKanaEstimate>& estimate) {
  const auto& table = KanaTables::kana();
  if (!estimate || resolved == FlickDirection::center || key < 0 ||
      key >= static_cast<int>(table.size())) {
    return resolved;
  }
  const double degrees = std::atan2(std::abs(dy), std::abs(dx)) * 180 / std::numbers::pi;
  // Negated so that a vector that is not a number changes nothing.
  if (!(std::abs(degrees - diagonalDegrees) <= diagonalBand)) {
    return resolved;
  }
  const FlickKey& flickKey = table[static_cast<std::size_t>(key)];
  if (flickKey.kind != FlickKey::Kind::chars) {
    return resolved;
  }
  const auto weight = [&](FlickDirection direction) {
    const auto output = flickKey.output(direction);
    return output ? estimate->share(firstGraphemes(*output, 1)) : 0.0;
  };
  const FlickDirection horizontal = dx < 0 ? FlickDirection::left : FlickDirection::right;
  const FlickDirection vertical = dy < 0 ? FlickDirection::up : FlickDirection::down;
  const double horizontalWeight = weight(horizontal);
  const double verticalWeight = weight(vertical);
  if (horizontalWeight > verticalWeight) {
    return horizontal;
  }
  // Equal weights (or weights that do not compare) keep the resolved direction.
  return verticalWeight > horizontalWeight ? vertical : resolved;
}

} // namespace tessel::KeyReach
