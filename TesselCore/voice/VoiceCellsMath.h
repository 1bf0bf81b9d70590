#pragma once
// The voice cells: the dictation animation of a rounded grid of 5 × 27 dots that shows the
// voice as moving bars, waits with a sweeping light, lets particles fly from their start points
// into the grid and back, gathers three dots into a trio and draws a stop mark. Pure functions
// of their arguments: the keyboard's view supplies the time, the voice level and the progress
// `prog` (0 to 1.6 through the round, split and gather phases; see VoiceCellsTiming) on every
// frame and draws what they return. Lengths in points, y downward, angles in radians.

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "TesselCore/base/Geometry.h"

namespace tessel::VoiceCellsMath {

inline constexpr double t1 = 0.25; // end of the round phase
inline constexpr double t2 = 0.85;
inline constexpr double t3 = 1.6; // end of the gather phase
inline constexpr double gatherStart = 0.6;
inline constexpr double fadeTime = 0.7;
inline constexpr double waitCycle = 20.0 / 11; // seconds
inline constexpr double waitIn = 0.5;          // seconds
inline constexpr double strokeRadius = 0.85;
inline constexpr double returnMove = 0.78;
inline constexpr double waveVia = 0.38;

// Easing and mixing.
double clamp(double value, double lower, double upper);
// 4x³ below 0.5, else 1 − (2 − 2x)³ ÷ 2.
double ease(double x);
// An exponential ease from glide(0) = 0 to glide(1) = 1.
double glide(double x);
// x − 0.6 limited to 0…1.
double landFrac(double x);
// The opacity each of `count` stacked layers needs to show opacity a together (a count below 1
// counts as 1; an opacity above 0.999 as 0.999).
double overlapAlpha(double a, std::int64_t count);
// The opacity of `count` stacked layers of opacity a.
double composed(double a, std::int64_t count);

// A cell of the grid: column and row.
struct Cell {
  int c = 0;
  int r = 0;

  bool operator==(const Cell&) const = default;
};

// The geometry of the dot field.
struct Grid {
  double pitch = 8; // between dot centres
  int rows = 5;
  int cols = 27;
  double radius = 2;
  double corner = 1.7; // rounding of the corners, in dots
  double x0 = 0;       // centre of the dot at column 0, row 0
  double y0 = 0;

  Grid() = default;
  // The standard field centred on the point.
  Grid(double centerX, double centerY);

  double x(double c) const { return x0 + c * pitch; }
  double y(double r) const { return y0 + r * pitch; }
  // Whether the cell is part of the rounded field (the standard one drops its four corners).
  bool has(int c, int r) const;
  // Every cell of the field, column by column, top to bottom: 131 in the standard field.
  std::vector<Cell> dots() const;

  bool operator==(const Grid&) const = default;
};

// One flying point.
struct Particle {
  double x0 = 0; // start point
  double y0 = 0;
  double angle = 0;
  double k = 0; // the particle's own share 0…1, chosen by the caller
  int tc = 0;   // target column and row
  int tr = 0;
  std::int64_t n = 1; // particles sharing the target cell
  double tx = 0;      // target point
  double ty = 0;
  double cx = 0; // control point of the flight curve
  double cy = 0;
  double delay = 0; // progress by which the travel starts later

  Particle() = default;
  Particle(double x0, double y0, double angle, double k) : x0(x0), y0(y0), angle(angle), k(k) {}

  bool operator==(const Particle&) const = default;
};

// Fade state of one dot: it lights fast when hit, holds, then fades out.
class DotFade {
public:
  static constexpr double wait = 1.0;  // seconds held after the last hit
  static constexpr double out = 1.5;   // seconds to fade from 1 to 0
  static constexpr double back = 0.15; // seconds to light from 0 to 1

  double level = 1;

  void step(double dt, bool hit);
  void restore(double dt, double rate);
  double alpha() const;
  double scale() const;

  bool operator==(const DotFade&) const = default;

private:
  double quiet_ = 0; // seconds without a hit
};

// Opacity and radius of a dot.
struct DotLook {
  double a = 0;
  double r = 0;

  bool operator==(const DotLook&) const = default;
};

// The stop mark's share m, the glyph's and the mark's opacity, and the mark's scale.
struct StopLook {
  double m = 0;
  double glyph = 0;
  double mark = 0;
  double markScale = 0;

  bool operator==(const StopLook&) const = default;
};

// Where and how a particle is drawn, and how far it has landed.
struct ParticleLook {
  double x = 0;
  double y = 0;
  double r = 0;
  double a = 0;
  double land = 0;

  bool operator==(const ParticleLook&) const = default;
};

// The bar height factor of a column at time t for the voice level lv.
double level(double col, int cols, double t, double lv);
// A dot while listening.
DotLook dotLook(int c, int r, const Grid& grid, double t, double voice, double listen);
// Whether the bar covers the dot (always in the middle row).
bool reached(int c, int r, const Grid& grid, double t, double voice, double listen);
// A dot while waiting: a lit band grows from the left, then shrinks from the left.
DotLook waitLook(int c, int r, const Grid& grid, double t, double since);
// The stop mark at a progress.
StopLook stopLook(double prog);
// Shares of the way back at the return progress k.
double returnGlyph(double k);
double returnFace(double k);
// A stop progress running from 1.6 down to 0.6, for stopLook.
double returnStopProg(double k);

// Fills in each particle's target cell, target point, flight curve and delay: spread evenly
// over the cells, left particles to left columns, and within a column in their vertical order.
// `width` is the width of the area the particles start from.
std::vector<Particle> assign(std::vector<Particle> particles, const Grid& grid, double width);
// A particle on the way in (side −1 or 1 mirrors the burst); absent before its burst has begun
// on side −1.
std::optional<ParticleLook> particle(const Particle& p, double side, double prog, double t,
                                     const Grid& grid);
// A particle on the way back at return progress k; trio is the share 0…1 of the trio shape.
ParticleLook returning(const Particle& p, double side, double k, const Grid& grid, double trio);

// Three dots in the middle row.
namespace Trio {
inline constexpr double gatherTime = 0.45; // seconds
inline constexpr double spreadTime = 0.2;  // seconds

// −1, 0 or 1 for the cell.
int slot(int c, int r);
// The slot's dot: columns 12, 13, 14 of row 2 in the standard field.
Point target(int slot, const Grid& grid);
// An upward hop (negative y) in a wave across the three slots.
double bounce(int slot, double since);
// How many cells of the field fall to each slot.
std::map<int, std::int64_t> counts(const Grid& grid);
} // namespace Trio

} // namespace tessel::VoiceCellsMath
