#pragma once
// The maths of the design carousel: items on a row, the middle one facing the viewer and its
// neighbours turned away and receding; the row follows a drag and settles on an item after a
// fling. Positions count items: at position 3.0 item 3 is in the middle, and an item's offset
// is its index less the position.

#include <cstdint>

namespace tessel::CoverFlowMath {

// Drag distance in points that moves the carousel by one item.
inline constexpr double pointsPerItem = 34;
// A fling adds at most this many items.
inline constexpr double maxFling = 5;
// Share of the remaining distance covered per 1/60 s while following the goal (named apart
// from the function `follow`, which C++ cannot overload with a variable).
inline constexpr double followShare = 0.16;
// Item offsets shown on each side of the middle; for the views, not used here.
inline constexpr int visibleRange = 7;

// Where an item is drawn.
struct Place {
  double x = 0;           // points aside from the middle
  double z = 0;           // depth: 0 in the middle, negative behind
  double rotateY = 0;     // degrees about the vertical axis
  std::int64_t order = 0; // drawing order, larger on top

  bool operator==(const Place&) const = default;
};

// The place of the item at this offset. An offset that is not a number counts as 0; an
// infinite one lies infinitely far aside with the lowest order.
Place place(double offset);
// The position one frame of `dt` seconds after `pos` while following `goal`, independent of
// the frame rate; the goal itself at once with reduced motion or when less than 0.001 away.
double follow(double pos, double goal, double dt, bool reduceMotion);
// The position while dragging `dx` points from `start`: rightwards towards lower indexes,
// clamped.
double dragGoal(double start, double dx, int count);
// The position held to 0 ... count - 1 (0 when there are no items); not-a-number gives the
// upper end.
double clamp(double x, int count);
// The item to settle on after releasing at `goal` with `velocity` points per second: the
// rounded goal less at most `maxFling` items of fling, held to the items. A goal or velocity
// that is not a number counts as 0.
int releaseGoal(double goal, double velocity, int count);

} // namespace tessel::CoverFlowMath
