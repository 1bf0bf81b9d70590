/*
 * Computes the position, size and opacity of the dots in a voice field and of particles that
 * burst, gather onto the dots and travel back. A grid decides which cells hold a dot; assign then
 * gives each particle its dot, curve, delay and sharing count, which both flight functions read,
 * so it has to run before them. Looks depend only on the arguments, so any moment can be drawn on
 * its own; only DotFade carries state from one step to the next.
 */
#include "TesselCore/voice/VoiceCellsMath.h"

#include <algorithm>
#include <cmath>
#include <compare>
#include <limits>
#include <numbers>
#include <numeric>

#include "TesselCore/base/Easing.h"

namespace tessel::VoiceCellsMath {
namespace {

constexpr double pi = std::numbers::pi;

// Half-widths of the standard field from its centre to the centre of dot (0, 0).
constexpr double halfWidth = 104; // 13 × 8
constexpr double halfHeight = 16; // 2 × 8
constexpr double cornerSlack = 0.2;

// Opacity limit of stacked layers and what 1 − a becomes beyond it.
constexpr double opaque = 0.999;
constexpr double opaqueRest = 0.0010000000000000009; // 1 − 0.999

// The in-flight timings, as the doubles the progress arithmetic gives.
constexpr double burstSpan = 0.44999999999999996; // 0.7 − 0.25
constexpr double travelSpan = 0.6599999999999999;
constexpr double burstReach = 2.75;
constexpr double burstShrink = 0.2250000000000001;
constexpr double bowWidth = 70;
constexpr double bowLift = 18;
constexpr double trioLag = 0.12;
constexpr double landVia = 0.26599999999999996; // 0.7 × 0.38
// What is left of the way after landVia, 1 − 0.266, so the landing ramp ends exactly at 1.
constexpr double landRest = 0.734;
constexpr double waitLit = 0.8500000000000001; // 0.92 − 0.07
constexpr double nearZero = 1e-9;

double limited01(double x) {
  return clamp(x, 0, 1);
}

// The distance of row r from the middle row.
double rowDistance(double r, int rows) {
  return std::fabs(r - (rows - 1) / 2.0);
}

// sin(π c ÷ (cols − 1))^0.6: 0 at both ends, 1 in the middle. At the last column the sine of
// the rounded π × 26 ÷ 26 is −3e−16, whose fractional power is not a number: it counts as 0.
double envelope(double c, int cols) {
  return std::pow(std::max(std::sin(pi * c / (cols - 1)), 0.0), 0.6);
}

// Ranges from 0.3 to 0.3 + 0.7 × 1.35 = 1.245, so a bar never vanishes through the wave alone and
// can pass its nominal height.
double wave(double c, double t) {
  return 0.3 + 0.7 * std::fabs(0.35 * std::sin(2.9 * c + 12.7 * t) +
                               std::sin(1.7 * c + 7.1 * t) * std::sin(0.6 * c + 3.3 * t));
}

// How much of the dot the bar covers, 0…1.
double coverage(int c, int r, const Grid& grid, double t) {
  const double h = (0.5 * grid.rows + 0.2) * envelope(c, grid.cols) * wave(c, t);
  const double dr = rowDistance(r, grid.rows);
  return h >= dr ? 1 : std::max(h - dr + 1, 0.0);
}

// The idle shimmer, rings spreading from the middle.
double idle(int c, int r, const Grid& grid, double t) {
  const double dc = c - (grid.cols - 1) / 2.0;
  return 0.5 +
         0.5 * std::sin(0.95 * std::hypot(0.8 * dc, 1.25 * rowDistance(r, grid.rows)) - 2.4 * t);
}

// The opacity of a dot without voice.
double idleOpacity(int c, int r, const Grid& grid, double t) {
  return limited01(0.22 + 0.5 * idle(c, r, grid, t));
}

// A total order of doubles, so that sorting never meets an inconsistent comparison.
bool before(double a, double b) {
  return std::is_lt(std::strong_order(a, b));
}

// The burst offset of a particle: half the burst along its angle, mirrored by side.
Point burstOffset(const Particle& p, double side, double burst) {
  const double reach = side * 0.5 * burstReach * burst;
  return {reach * std::cos(p.angle), reach * std::sin(p.angle)};
}

// A point of the quadratic curve from a through b to c.
double quadratic(double a, double b, double c, double m) {
  return (1 - m) * (1 - m) * a + 2 * m * (1 - m) * b + m * m * c;
}

// Twice a count of layers, held within 64 bits.
std::int64_t doubled(std::int64_t layers) {
  constexpr std::int64_t half = std::numeric_limits<std::int64_t>::max() / 2;
  return layers > half ? std::numeric_limits<std::int64_t>::max() : 2 * layers;
}

} // namespace

// The argument order matters: not-a-number comes out as the lower bound, as does any value when
// the bounds are crossed.
double clamp(double value, double lower, double upper) {
  return std::max(lower, std::min(value, upper));
}

// Both cubic halves give 0.5 at x = 0.5, so the curve has no jump there.
double ease(double x) {
  if (x < 0.5) {
    return 4 * x * x * x;
  }
  const double rest = 2 - 2 * x;
  return 1 - rest * rest * rest / 2;
}

// Dividing by 1 − 2^−8 makes the end exactly 1. Most of the way is covered early: x = 0.5 already
// gives about 0.94.
double glide(double x) {
  return (1 - std::exp2(-8 * smoothstep(x))) / 0.99609375;
}

double landFrac(double x) {
  return limited01(x - gatherStart);
}

// The inverse of composed: the opacity each of count stacked layers needs to look like a together.
// For a = 0.75 and 2 layers it is 1 − √0.25 = 0.5. The floor on the rest keeps nearly opaque
// stacks from needing fully opaque layers.
double overlapAlpha(double a, std::int64_t count) {
  const double layers = count < 1 ? 1 : static_cast<double>(count);
  const double clear = a > opaque ? opaqueRest : 1 - a;
  return 1 - std::pow(clear, 1 / layers);
}

double composed(double a, std::int64_t count) {
  return 1 - std::pow(1 - a, static_cast<double>(count));
}

// The offsets are those of the standard field; other values of cols, rows or pitch do not move the
// origin.
Grid::Grid(double centerX, double centerY) : x0(centerX - halfWidth), y0(centerY - halfHeight) {}

// a and b measure how far the cell reaches into the corner zone along each axis. Outside that zone
// on either axis the cell exists; inside it, the cell must lie within the corner's radius plus the
// slack. Only corners are tested, so c and r must already be inside the grid.
bool Grid::has(int c, int r) const {
  const double hc = (cols - 1) / 2.0;
  const double hr = (rows - 1) / 2.0;
  const double a = corner - hc + std::fabs(c - hc);
  const double b = corner - hr + std::fabs(r - hr);
  return a <= 0 || b <= 0 || std::hypot(a, b) <= corner + cornerSlack;
}

// Column by column, rows ascending; assign relies on this order to match particles sorted by x.
std::vector<Cell> Grid::dots() const {
  std::vector<Cell> cells;
  for (int c = 0; c < cols; ++c) {
    for (int r = 0; r < rows; ++r) {
      if (has(c, r)) {
        cells.push_back({c, r});
      }
    }
  }
  return cells;
}

// A hit raises the level at once, while a fall starts only after the quiet time has passed wait.
// Each hit restarts that time, so short gaps leave the level unchanged.
void DotFade::step(double dt, bool hit) {
  if (hit) {
    quiet_ = 0;
    level = std::min(level + dt / back, 1.0);
    return;
  }
  quiet_ += dt;
  if (quiet_ > wait) {
    level = std::max(level - dt / out, 0.0);
  }
}

// Clearing the quiet time means a later fade has to wait its full delay again.
void DotFade::restore(double dt, double rate) {
  quiet_ = 0;
  level = std::min(level + dt * rate, 1.0);
}

double DotFade::alpha() const {
  return smoothstep(level);
}

double DotFade::scale() const {
  return 0.45 + 0.55 * smoothstep(level);
}

double level(double col, int cols, double t, double lv) {
  return envelope(col, cols) * lv * wave(col, t);
}

DotLook dotLook(int c, int r, const Grid& grid, double t, double voice, double listen) {
  const double m = voice * listen;
  const double u = coverage(c, r, grid, t);
  return {limited01(mix(0.22 + 0.5 * idle(c, r, grid, t), 0.12 + 0.84 * u, m)),
          grid.radius + 0.6 * m * u};
}

bool reached(int c, int r, const Grid& grid, double t, double voice, double listen) {
  if (rowDistance(r, grid.rows) < 0.01) {
    return true;
  }
  // Strictly more than half: full coverage with a product of 0.5 does not count.
  return voice * listen * coverage(c, r, grid, t) > 0.5;
}

DotLook waitLook(int c, int /*r*/, const Grid& grid, double /*t*/, double since) {
  const double span = grid.cols + 2;
  // p runs from 0 to 2: in the first half the lit front moves across, in the second the dark tail
  // follows. With 27 columns and p = 0.5 the front is at 14.5, so column 13 is lit, 14 half lit
  // and 15 dark. The time since the start must not be negative.
  const double p = std::fmod(since / waitCycle, 2);
  const double head = std::min(p, 1.0) * span - c;
  const double tail = c - (p >= 1 ? (p - 1) * span : 0) + 1;
  const double lit = limited01(head) * limited01(tail);
  return {0.07 + waitLit * lit, mix(grid.radius - 0.4, grid.radius + 0.5, lit)};
}

// The second value reaches 0 at m = 0.625 while the third starts at 0.35, so the two overlap for a
// while.
StopLook stopLook(double prog) {
  const double m = smoothstep(limited01(prog - gatherStart));
  return {m, 1 - smoothstep(limited01(1.6 * m)), smoothstep(limited01((m - 0.35) / 0.65)),
          0.6 + 0.4 * m};
}

double returnGlyph(double k) {
  return smoothstep(limited01((k - 0.55) / 0.35));
}

double returnFace(double k) {
  return smoothstep(limited01(2 * (k - 0.1)));
}

// Runs stopLook's progress backwards from t3 by one unit, finished at k = 0.6.
double returnStopProg(double k) {
  return t3 - smoothstep(limited01(k / 0.6));
}

std::vector<Particle> assign(std::vector<Particle> particles, const Grid& grid, double width) {
  const std::vector<Cell> cells = grid.dots();
  // Also protects the divisions by the particle count below.
  if (particles.empty() || cells.empty()) {
    return particles;
  }
  const std::size_t count = particles.size();
  std::vector<std::size_t> order(count);
  std::iota(order.begin(), order.end(), 0);
  // Sorted left to right, then by y, so particles go to dots on their own side; equal positions
  // keep their input order.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const auto byX = std::strong_order(particles[a].x0, particles[b].x0);
    return byX != 0 ? std::is_lt(byX) : before(particles[a].y0, particles[b].y0);
  });
  // Spread evenly over the cells, in 64-bit arithmetic: rank × cells stays far from overflow.
  std::map<int, std::vector<std::size_t>> columns;
  for (std::size_t rank = 0; rank < count; ++rank) {
    // With 10 particles and 4 cells the cells receive 3, 2, 3 and 2. With fewer particles than
    // cells, the unused cells are spread out.
    const Cell cell = cells[rank * cells.size() / count];
    Particle& p = particles[order[rank]];
    p.tc = cell.c;
    // Provisional: the pass over the columns below replaces the row.
    p.tr = cell.r;
    columns[cell.c].push_back(order[rank]);
  }
  // Within a column, the particles keep their vertical order.
  for (auto& [column, members] : columns) {
    std::stable_sort(members.begin(), members.end(), [&](std::size_t a, std::size_t b) {
      return before(particles[a].y0, particles[b].y0);
    });
    // Rows cut off by the corners are left out. The list is never empty, because the column came
    // from an existing dot.
    std::vector<int> rows;
    for (int r = 0; r < grid.rows; ++r) {
      if (grid.has(column, r)) {
        rows.push_back(r);
      }
    }
    for (std::size_t rank = 0; rank < members.size(); ++rank) {
      const std::size_t row = std::min(rank * rows.size() / members.size(), rows.size() - 1);
      particles[members[rank]].tr = rows[row];
    }
  }
  // Counted only now that the rows are final, as the opacity per layer depends on it.
  std::map<std::pair<int, int>, std::int64_t> sharing;
  for (const auto& p : particles) {
    ++sharing[{p.tc, p.tr}];
  }
  for (auto& p : particles) {
    p.n = sharing[{p.tc, p.tr}];
    p.tx = grid.x(p.tc);
    p.ty = grid.y(p.tr);
    const double dx = p.tx - p.x0;
    const double dy = p.ty - p.y0;
    // Avoids a division by zero when a particle already sits on its dot.
    const double d = std::max(std::hypot(dx, dy), nearZero);
    // The control point leaves the midpoint at right angles to the path: k = 0.5 gives no sideways
    // bow, 0 and 1 give 35 units to opposite sides.
    const double bow = (p.k - 0.5) * bowWidth;
    p.cx = (p.x0 + p.tx) / 2 - bow * dy / d;
    p.cy = (p.y0 + p.ty) / 2 + bow * dx / d - bowLift;
    // Particles far from the centre start later, by 0.11 at the edges, plus a share from k. The
    // width is a divisor and must be above zero.
    p.delay = std::fabs(p.x0 - width / 2) / width * 0.22 + p.k * 0.12;
  }
  return particles;
}

std::optional<ParticleLook> particle(const Particle& p, double side, double prog, double t,
                                     const Grid& grid) {
  const double burst = ease(limited01((prog - t1 - 0.15 * p.k) / burstSpan));
  // Before the burst both copies lie on the same spot, so one is enough. The same threshold of
  // 0.01 decides below whether the layers are doubled, and the two must agree for the opacity to
  // add up.
  if (burst < 0.01 && side == -1) {
    return std::nullopt;
  }
  const double m = glide(limited01((prog - gatherStart - p.delay) / travelSpan));
  const Point offset = burstOffset(p, side, burst);
  const double wobble = 0.5 * std::sin(5 * p.angle + 40 * t) * limited01(4 * prog) *
                        (1 - limited01((prog - t1) / 0.2));
  // The burst offset is in the start and control points but not in the end point, so both copies
  // meet on the dot.
  const double x = quadratic(p.x0 + offset.x + wobble, p.cx + 3 * offset.x, p.tx, m);
  const double y = quadratic(p.y0 + offset.y, p.cy + 3 * offset.y, p.ty, m);
  const double land = smoothstep(limited01((m - 0.55) / 0.45));
  const double dot = idleOpacity(p.tc, p.tr, grid, t);
  const double startRadius = 1.25 - burstShrink * burst;
  const std::int64_t layers = burst >= 0.01 ? doubled(p.n) : p.n;
  // Opacity falls from 1 to one layer's share, so the landed stack matches the idle dot: n = 3
  // with both copies makes 6 layers.
  return ParticleLook{x, y, startRadius + land * (grid.radius - startRadius),
                      1 + land * (overlapAlpha(dot, layers) - 1), land};
}

ParticleLook returning(const Particle& p, double side, double k, const Grid& grid, double trio) {
  const double shape = smoothstep(limited01(trio));
  const double centreX = grid.x0 + (grid.cols / 2) * grid.pitch;
  // At least 1, so a grid with one column does not divide by zero.
  const double span = std::max(grid.pitch * (grid.cols - 1), 1.0);
  const double lag = std::min(2 * std::fabs(p.tx - centreX) / span, 1.0) * shape * trioLag;
  // Outer particles start later but all arrive at k = returnMove. That value has to exceed the
  // greatest lag, 0.12, to keep the divisor positive.
  const double q = limited01((k - lag) / (returnMove - lag));
  const double along = mix(1 - (1 - q) * (1 - q) * (1 - q), smoothstep(q), shape);
  const Point offset = burstOffset(p, side, 1 - smoothstep(q));

  // At the dot the offset has no weight, and at the start point it has shrunk to 0, so the copies
  // separate only on the way.
  Point position{quadratic(p.tx, p.cx + 3 * offset.x, p.x0 + offset.x, along),
                 quadratic(p.ty, p.cy + 3 * offset.y, p.y0 + offset.y, along)};
  if (shape > 0) {
    const Point target = Trio::target(Trio::slot(p.tc, p.tr), grid);
    const Point start = Point{p.x0, p.y0} + offset;
    const Point goal{p.tx, p.ty};
    const Point w = target + waveVia * (start - target);
    // w lies on the straight line from the trio dot to the start; via is pulled 80% of the way
    // from there to the particle's own dot.
    const Point via = w + 0.8 * (goal - w);
    // Two cubic Hermite pieces: trio dot (along 0) through `via` (along 0.38) to the start.
    Point hermite;
    // Each piece scales its tangents by its share of the path. Both therefore pass via with the
    // same velocity, start − target, and the motion has no kink there.
    if (along <= waveVia) {
      const double s = along / waveVia;
      const double h00 = 2 * s * s * s - 3 * s * s + 1;
      const double h10 = s * s * s - 2 * s * s + s;
      const double h01 = 3 * s * s - 2 * s * s * s;
      const double h11 = s * s * s - s * s;
      hermite =
          h00 * target + h10 * (via - target) + (h01 * via + waveVia * h11 * (start - target));
    } else {
      const double rest = 1 - waveVia;
      const double s = (along - waveVia) / rest;
      const double h00 = 2 * s * s * s - 3 * s * s + 1;
      const double h10 = s * s * s - 2 * s * s + s;
      const double h01 = 3 * s * s - 2 * s * s * s;
      const double h11 = s * s * s - s * s;
      hermite = h00 * via + rest * h10 * (start - target) + (h01 * start + h11 * (start - via));
    }
    position = position + shape * (offset + hermite - position);
  }
  // Time 0 keeps the opacity free of the shimmer during the return; both copies are counted as
  // layers.
  const double a0 = overlapAlpha(idleOpacity(p.tc, p.tr, grid, 0), doubled(p.n));
  const double landed = mix(along, smoothstep(limited01((along - landVia) / landRest)), shape);
  // Fading begins once the movement has ended and takes 0.22 of k.
  const double fading = limited01((k - returnMove) / 0.22);
  return {position.x, position.y, mix(grid.radius, strokeRadius, landed),
          (1 - smoothstep(fading)) * mix(a0, 0.55, landed), 1 - along};
}

namespace Trio {

int slot(int c, int r) {
  // 64-bit, so that the sum cannot overflow; a non-negative remainder keeps −1…1.
  const std::int64_t sum = std::int64_t{c} + r;
  return static_cast<int>(((sum % 3) + 3) % 3) - 1;
}

// The three slots are neighbouring dots around the middle column: with 27 columns, slot −1 is
// column 12.
Point target(int slot, const Grid& grid) {
  return {grid.x0 + grid.pitch * (grid.cols / 2 + static_cast<double>(slot)),
          grid.y0 + grid.pitch * (grid.rows / 2)};
}

double bounce(int slot, double since) {
  // Cutting off the negative half of the sine gives a rest between jumps, and each slot follows
  // the one before by 1.1 ÷ 7, about 0.16.
  return -3 * std::max(std::sin(7 * since - 1.1 * slot - 1.5), 0.0);
}

// A slot that no dot falls into has no entry, rather than a count of 0.
std::map<int, std::int64_t> counts(const Grid& grid) {
  std::map<int, std::int64_t> bySlot;
  for (const Cell cell : grid.dots()) {
    ++bySlot[slot(cell.c, cell.r)];
  }
  return bySlot;
}

} // namespace Trio

} // namespace tessel::VoiceCellsMath
