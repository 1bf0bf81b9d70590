#pragma once
// Turns a finger dragged over the keyboard into caret steps; faster horizontal drags move
// further. Lines are never accelerated.

#include "TesselCore/base/Geometry.h"
#include "TesselCore/input/CursorStep.h"

namespace tessel {

class CursorTracker {
public:
  // The shortest time between two moves that a speed is measured over, in seconds.
  static constexpr double minimumInterval = 1.0 / 240;

  CursorTracker(double pointsPerChar, double pointsPerLine, double acceleration)
      : pointsPerChar(pointsPerChar), pointsPerLine(pointsPerLine), acceleration(acceleration) {}

  // Drag distance for one character at normal speed, and for one line.
  double pointsPerChar;
  double pointsPerLine;
  // The speed factor; 0 or below turns acceleration off.
  double acceleration;
  // Drags at or below this speed, in points per second, are not accelerated.
  double slowSpeed = 300;
  double maxMultiplier = 6;

  // Starts a drag at the point.
  void begin(Point at, double time);

  // The step to carry out now that the finger is at the point. Whatever is left over from a
  // whole step stays for the next move. A drag that is not a number moves nothing; a step too
  // large for an int is cut to the largest one.
  CursorStep move(Point to, double time);

  // The acceleration factor for a horizontal speed in points per second: 1 up to slowSpeed,
  // then growing with `acceleration` up to maxMultiplier.
  double multiplier(double speed) const;

private:
  Point anchor; // where the last whole step ended
  Point last;   // the previous finger position
  double lastTime = 0;
};

} // namespace tessel
