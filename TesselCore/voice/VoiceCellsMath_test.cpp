#include "TesselCore/voice/VoiceCellsMath.h"

#include <cmath>
#include <limits>
#include <numbers>

#include <gtest/gtest.h>

#include "TesselCore/testing/NonFinite.h"

namespace tessel::VoiceCellsMath {
namespace {

const Grid grid(150, 40);
using nonfinite::nan;

TEST(VoiceCellsMath, GridPositionsAndDots) {
  EXPECT_EQ(grid.x(0), 46);
  EXPECT_EQ(grid.y(0), 24);
  EXPECT_EQ(grid.x(26), 254);
  EXPECT_EQ(grid.y(4), 56);
  const auto dots = grid.dots();
  ASSERT_EQ(dots.size(), 131u);
  EXPECT_EQ(dots.front(), (Cell{0, 1}));
  EXPECT_EQ(dots.back(), (Cell{26, 3}));
  for (const Cell corner : {Cell{0, 0}, Cell{26, 0}, Cell{0, 4}, Cell{26, 4}}) {
    EXPECT_FALSE(grid.has(corner.c, corner.r));
  }
  EXPECT_TRUE(grid.has(1, 0));
  EXPECT_TRUE(grid.has(0, 1));
  const auto slots = Trio::counts(grid);
  EXPECT_EQ(slots.size(), 3u);
  EXPECT_EQ(slots.at(-1) + slots.at(0) + slots.at(1), 131);
  EXPECT_EQ(Trio::target(-1, grid), (Point{46 + 12 * 8, 40}));
  EXPECT_EQ(Trio::target(1, grid), (Point{46 + 14 * 8, 40}));
  EXPECT_EQ(Trio::slot(13, 2), -1);
  EXPECT_EQ(Trio::slot(12, 2), 1);
  EXPECT_EQ(Trio::slot(-4, 0), 1); // a remainder that stays in −1…1 for any cell
  EXPECT_EQ(Trio::bounce(0, 0), 0);
  EXPECT_NEAR(Trio::bounce(0, (1.5 + std::numbers::pi / 2) / 7), -3, 1e-12);
}

TEST(VoiceCellsMath, EasingAndOpacity) {
  EXPECT_EQ(ease(0.5), 0.5);
  EXPECT_EQ(ease(0), 0);
  EXPECT_EQ(ease(1), 1);
  EXPECT_EQ(glide(0), 0);
  EXPECT_EQ(glide(1), 1);
  EXPECT_EQ(landFrac(0.5), 0);
  EXPECT_EQ(landFrac(2), 1);
  EXPECT_NEAR(landFrac(1.1), 0.5, 1e-15);
  const double half = overlapAlpha(0.5, 2);
  EXPECT_NEAR(half, 0.2929, 5e-5);
  EXPECT_NEAR(composed(half, 2), 0.5, 1e-15);
  EXPECT_EQ(overlapAlpha(0.5, 0), 0.5);
  EXPECT_EQ(overlapAlpha(0.5, -3), 0.5);
  EXPECT_EQ(overlapAlpha(0.5, std::numeric_limits<std::int64_t>::min()), 0.5);
  EXPECT_NEAR(overlapAlpha(1, 1), 0.999, 1e-15);
  EXPECT_EQ(overlapAlpha(1, 3), overlapAlpha(0.9995, 3));
}

TEST(VoiceCellsMath, LooksOfTheDots) {
  for (int c = 0; c < grid.cols; ++c) {
    EXPECT_TRUE(reached(c, 2, grid, 0.3, 0, 0));
    EXPECT_TRUE(reached(c, 2, grid, 0.3, nan, 1));
    EXPECT_FALSE(reached(c, 0, grid, 0.3, 0, 1));
    EXPECT_FALSE(reached(c, 0, grid, 0.3, nan, 1));
    // Waiting: nothing lit at the start, everything after one cycle.
    EXPECT_EQ(waitLook(c, 0, grid, 0, 0).a, 0.07);
    const DotLook lit = waitLook(c, 0, grid, 0, waitCycle);
    EXPECT_NEAR(lit.a, 0.92, 1e-15);
    EXPECT_NEAR(lit.r, 2.5, 1e-15);
    // Listening: the idle look without voice, always within 0…1.
    const DotLook quiet = dotLook(c, 1, grid, 0.7, 0, 1);
    EXPECT_EQ(quiet.r, grid.radius);
    EXPECT_GE(quiet.a, 0.22);
    EXPECT_LE(quiet.a, 0.72);
  }
  EXPECT_EQ(waitLook(5, 0, grid, 0, 0), (DotLook{0.07, 1.6}));
  // A loud voice at full listening: the middle column's bar covers its middle dot.
  const DotLook loud = dotLook(13, 2, grid, 0.1, 1, 1);
  EXPECT_NEAR(loud.a, 0.96, 1e-15);
  EXPECT_NEAR(loud.r, 2.6, 1e-15);
  // The bars vanish at both ends; the last column's sine, a hair below 0 in floating point,
  // must not make its envelope not a number.
  EXPECT_EQ(level(0, 27, 0.4, 1), 0);
  EXPECT_EQ(level(26, 27, 0.4, 1), 0);
  EXPECT_EQ(dotLook(26, 1, grid, 0.4, 1, 1).r, grid.radius);
  // A voice level that is not a number still gives an opacity within 0…1.
  const double blind = dotLook(3, 1, grid, 0.1, nan, 1).a;
  EXPECT_GE(blind, 0);
  EXPECT_LE(blind, 1);
}

TEST(VoiceCellsMath, DotFadeLightsFastHoldsAndFades) {
  DotFade fade;
  fade.level = 0;
  for (int frame = 0; frame < 15; ++frame) {
    fade.step(0.01, true);
  }
  EXPECT_NEAR(fade.level, 1, 1e-12);
  for (int frame = 0; frame < 4; ++frame) {
    fade.step(0.25, false);
  }
  EXPECT_NEAR(fade.level, 1, 1e-12); // held for a second
  fade.step(0.015, false);
  EXPECT_NEAR(fade.level, 0.99, 1e-9);
  for (int frame = 0; frame < 99; ++frame) {
    fade.step(0.015, false);
  }
  EXPECT_NEAR(fade.level, 0, 1e-9);
  EXPECT_NEAR(fade.alpha(), 0, 1e-9);
  EXPECT_NEAR(fade.scale(), 0.45, 1e-9);
  fade.restore(0.1, 5);
  EXPECT_NEAR(fade.level, 0.5, 1e-9);
  fade.step(0.5, false); // restore started the quiet time over
  EXPECT_NEAR(fade.level, 0.5, 1e-9);
}

TEST(VoiceCellsMath, StopAndReturnProgress) {
  EXPECT_EQ(stopLook(0.6), (StopLook{0, 1, 0, 0.6}));
  EXPECT_EQ(stopLook(1.6), (StopLook{1, 0, 1, 1}));
  EXPECT_EQ(returnStopProg(0), 1.6);
  EXPECT_NEAR(returnStopProg(1), 0.6, 1e-15);
  EXPECT_EQ(returnGlyph(0.55), 0);
  EXPECT_EQ(returnGlyph(0.9), 1);
  EXPECT_EQ(returnFace(0.1), 0);
  EXPECT_EQ(returnFace(0.6), 1);
}

std::vector<Particle> startingLine(int count) {
  std::vector<Particle> particles;
  for (int index = 0; index < count; ++index) {
    // Start points scattered over a 300-point line, listed out of order.
    const double x = (index * 37) % 300;
    particles.emplace_back(x, 100 + (index % 3), 0.1 * index, (index % 10) / 10.0);
  }
  return particles;
}

TEST(VoiceCellsMath, AssignSpreadsParticlesOverTheCells) {
  const auto one = assign({Particle(10, 100, 0, 0.5)}, grid, 300);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ((Cell{one[0].tc, one[0].tr}), (Cell{0, 1}));
  EXPECT_EQ(one[0].n, 1);
  EXPECT_EQ(one[0].tx, grid.x(0));
  EXPECT_EQ(one[0].ty, grid.y(1));
  // k = 0.5 does not bow: the control point is the midpoint lifted by 18 points.
  EXPECT_EQ(one[0].cx, (10 + grid.x(0)) / 2);
  EXPECT_EQ(one[0].cy, (100 + grid.y(1)) / 2 - 18);
  EXPECT_NEAR(one[0].delay, 140.0 / 300 * 0.22 + 0.06, 1e-15);

  const auto many = assign(startingLine(300), grid, 300);
  std::map<std::pair<int, int>, std::int64_t> shared;
  for (const auto& p : many) {
    ASSERT_TRUE(grid.has(p.tc, p.tr));
    ++shared[{p.tc, p.tr}];
  }
  EXPECT_GT(shared.size(), 100u);
  for (const auto& p : many) {
    EXPECT_EQ(p.n, (shared[{p.tc, p.tr}]));
  }
  // Left particles go to left columns.
  for (const auto& a : many) {
    for (const auto& b : many) {
      if (a.x0 < b.x0) {
        ASSERT_LE(a.tc, b.tc);
      }
    }
  }
  EXPECT_TRUE(assign({}, grid, 300).empty());
}

TEST(VoiceCellsMath, AssignSurvivesStartPointsThatAreNotNumbers) {
  auto particles = startingLine(40);
  particles[3].x0 = nan;
  particles[7].y0 = -nan;
  particles[11].x0 = std::numeric_limits<double>::infinity();
  for (const auto& p : assign(particles, grid, 300)) {
    EXPECT_TRUE(grid.has(p.tc, p.tr));
    EXPECT_GE(p.n, 1);
  }
}

TEST(VoiceCellsMath, ParticlesFlyInAndBack) {
  const Particle p = assign({Particle(120, 110, 0, 0.5)}, grid, 300)[0];
  // Side −1 waits for the burst; side 1 is always drawn.
  EXPECT_EQ(particle(p, -1, 0.2, 0, grid), std::nullopt);
  EXPECT_NE(particle(p, 1, 0.2, 0, grid), std::nullopt);
  EXPECT_NE(particle(p, -1, 0.5, 0, grid), std::nullopt);
  const auto start = *particle(p, 1, 0, 0, grid);
  EXPECT_EQ(start.x, p.x0);
  EXPECT_EQ(start.y, p.y0);
  EXPECT_EQ(start.r, 1.25);
  EXPECT_EQ(start.a, 1);
  const auto landed = *particle(p, 1, 1.6, 0.3, grid);
  EXPECT_EQ(landed.x, p.tx);
  EXPECT_EQ(landed.y, p.ty);
  EXPECT_EQ(landed.land, 1);
  EXPECT_EQ(landed.r, grid.radius);

  for (const double trio : {0.0, 1.0}) {
    SCOPED_TRACE(trio);
    // The way back ends at the start point, faded out.
    const auto home = returning(p, 1, 1, grid, trio);
    EXPECT_NEAR(home.x, p.x0, 1e-12);
    EXPECT_NEAR(home.y, p.y0, 1e-12);
    EXPECT_EQ(home.a, 0);
    EXPECT_EQ(home.land, 0);
    EXPECT_NEAR(home.r, strokeRadius, 1e-12);
  }
  // Without the trio shape it leaves from its cell; with it, from the trio's dot.
  const auto fromCell = returning(p, 1, 0, grid, 0);
  EXPECT_EQ(fromCell.x, p.tx);
  EXPECT_EQ(fromCell.y, p.ty);
  EXPECT_EQ(fromCell.r, grid.radius);
  const Point trioDot = Trio::target(Trio::slot(p.tc, p.tr), grid);
  const auto fromTrio = returning(p, 1, 0, grid, 1);
  EXPECT_NEAR(fromTrio.x, trioDot.x + 1.375, 1e-12); // plus the burst offset along angle 0
  EXPECT_NEAR(fromTrio.y, trioDot.y, 1e-12);
}

} // namespace
} // namespace tessel::VoiceCellsMath
