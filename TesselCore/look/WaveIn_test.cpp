#include "TesselCore/look/WaveIn.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "TesselCore/testing/NonFinite.h"

namespace tessel {
namespace {

using nonfinite::infinity;
using nonfinite::nan;

TEST(WaveIn, EaseCurves) {
  const struct {
    double p;
    double eased;
    double easedOut;
  } cases[] = {
      {-1, 0, 0},        {0, 0, 0},   {0.5, 0.5, 1 - std::pow(0.5, 2.2)},
      {1, 1, 1},         {3, 1, 1},   {infinity, 1, 1},
      {-infinity, 0, 0}, {nan, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.p);
    EXPECT_NEAR(WaveIn::eased(c.p), c.eased, 1e-12);
    EXPECT_NEAR(WaveIn::easedOut(c.p), c.easedOut, 1e-12);
  }
  EXPECT_NEAR(WaveIn::easedOut(0.5), 0.7824, 1e-4);
}

TEST(WaveIn, BandTravelsFromBeforeTheLineToBeyondIt) {
  EXPECT_DOUBLE_EQ(WaveIn::bandCenter(-2), -0.1);
  EXPECT_DOUBLE_EQ(WaveIn::bandCenter(0), -0.1);
  EXPECT_NEAR(WaveIn::bandCenter(0.5), 1.0736, 1e-4);
  EXPECT_DOUBLE_EQ(WaveIn::bandCenter(1), 1.4);
  EXPECT_DOUBLE_EQ(WaveIn::bandCenter(7), 1.4);
}

TEST(WaveIn, GlyphsAtTheStart) {
  // The band is 0.1 before the first glyph: 0.02 of the 0.22 reveal span is covered.
  const auto first = WaveIn::glyph(0, 0);
  EXPECT_NEAR(first.reveal, 0.02 / 0.22, 1e-12);
  EXPECT_NEAR(first.blur, 1 - 0.02 / 0.22, 1e-12);
  const double bell = std::exp(-std::pow(0.1 / 0.12, 2));
  EXPECT_NEAR(first.dy, 6 * (1 - 0.02 / 0.22) - 2.2 * std::sin(0.0) * bell, 1e-12);

  // Far from the band: hidden, blurred and six points low; the bell is exp(-25).
  const auto middle = WaveIn::glyph(0.5, 0);
  EXPECT_EQ(middle.reveal, 0);
  EXPECT_EQ(middle.blur, 1);
  EXPECT_NEAR(middle.dy, 6, 1e-9);
}

TEST(WaveIn, GlyphUnderTheBandBobsOnTheWave) {
  const double t = 0.5;
  const double x = WaveIn::bandCenter(t); // the band centre is right on the glyph
  const auto g = WaveIn::glyph(x, t);
  EXPECT_NEAR(g.reveal, 0.12 / 0.22, 1e-12);
  EXPECT_NEAR(g.dy, 6 * (1 - 0.12 / 0.22) - 2.2 * std::sin(2 * std::numbers::pi * x + 3), 1e-12);
  EXPECT_NEAR(g.blur, 1 - 0.12 / 0.22, 1e-12);
}

TEST(WaveIn, EveryGlyphRestsOnceTheAnimationEnds) {
  for (const double x : {-1.0, 0.0, 0.5, 1.0, 1.3, 1.35, 2.0}) {
    SCOPED_TRACE(x);
    EXPECT_EQ(WaveIn::glyph(x, 1), (WaveIn::Glyph{1, 0, 0}));
    EXPECT_EQ(WaveIn::glyph(x, 2), (WaveIn::Glyph{1, 0, 0}));
  }
  // Just before the end, a glyph at 1.35 has not been fully reached by the band.
  EXPECT_LT(WaveIn::glyph(1.35, 0.999).reveal, 1);
}

} // namespace
} // namespace tessel
