/*
 * Checks the mark through both its animated value and the pixels it renders. The tests set the
 * animation's time by hand instead of waiting, so the values they read don't depend on the clock.
 */
#include "Quillon/SharedWidgets/DotMark.h"

#include <gtest/gtest.h>

#include "Quillon/testing/widgets/WidgetTesting.h"

namespace quillon {
namespace {

using widgettest::pixelAt;

constexpr double markSize = 34;
constexpr double ratio = 4;

class DotMarkTest : public testing::Test {
protected:
  void SetUp() override { widgettest::ensureWidgetApplication(); }

  // Alpha at the centre and on the ring's line (the circle's left edge).
  static std::pair<int, int> centreAndRing(DotMark& mark) {
    const QImage image = widgettest::render(mark, ratio);
    const double middle = mark.width() / 2.0;
    // For a size of 34 the widget is 38 wide and its centre is at 19, so the circle's left edge is
    // at 19 - 17 = 2, the margin.
    return {pixelAt(image, middle, middle).alpha(),
            pixelAt(image, DotMark::margin, middle).alpha()};
  }
};

TEST_F(DotMarkTest, ShowsARingWhenNotFilledAndADiscWhenFilled) {
  DotMark ring(false, markSize);
  DotMark disc(true, markSize);
  EXPECT_EQ(ring.size(), QSize(38, 38));

  const auto [ringCentre, ringLine] = centreAndRing(ring);
  // The hidden disc is still painted, with a radius of 17 * 0.001 = 0.017, so the bound leaves
  // room for a faint trace.
  EXPECT_LT(ringCentre, 8) << "the hidden disc is practically invisible";
  EXPECT_GT(ringLine, 200);

  const auto [discCentre, discEdge] = centreAndRing(disc);
  EXPECT_EQ(discCentre, 255);
  // This point lies on the disc's antialiased edge, so full alpha can't be expected.
  EXPECT_GT(discEdge, 100);
}

TEST_F(DotMarkTest, SpringsFromRingToDiscAndBack) {
  DotMark mark(false, markSize);
  QVariantAnimation& spring = mark.fillAnimation();

  mark.setFilled(true);
  EXPECT_TRUE(mark.filled());
  ASSERT_EQ(spring.state(), QAbstractAnimation::Running);
  EXPECT_EQ(spring.duration(), DotMark::springMilliseconds);

  spring.setCurrentTime(0);
  EXPECT_DOUBLE_EQ(mark.fill(), 0);
  // Integer division gives 87 ms, where the curve has already reached about 0.73, leaving the ring
  // an opacity near 0.27.
  spring.setCurrentTime(DotMark::springMilliseconds / 4);
  // Midway: the disc has grown out of the centre while the ring still shows.
  const double partWay = mark.fill();
  EXPECT_GT(partWay, 0.1);
  EXPECT_LT(partWay, 1);
  const auto [growingCentre, fadingRing] = centreAndRing(mark);
  EXPECT_EQ(growingCentre, 255);
  EXPECT_GT(fadingRing, 0);

  // Reaching the full duration also ends the animation, so its state can be checked at once.
  spring.setCurrentTime(DotMark::springMilliseconds);
  EXPECT_EQ(spring.state(), QAbstractAnimation::Stopped);
  EXPECT_DOUBLE_EQ(mark.fill(), 1);

  mark.setFilled(false);
  spring.setCurrentTime(DotMark::springMilliseconds);
  EXPECT_DOUBLE_EQ(mark.fill(), 0);
  EXPECT_LT(centreAndRing(mark).first, 8);
}

TEST_F(DotMarkTest, AChangeDuringAChangeStartsWhereTheMarkIs) {
  DotMark mark(false, markSize);
  mark.setFilled(true);
  mark.fillAnimation().setCurrentTime(DotMark::springMilliseconds / 2);
  // At 175 ms the curve is already slightly past 1, at about 1.01, so the way back starts from
  // there and not from 1.
  const double midway = mark.fill();

  mark.setFilled(false);
  EXPECT_DOUBLE_EQ(mark.fillAnimation().startValue().toDouble(), midway);
  EXPECT_DOUBLE_EQ(mark.fillAnimation().endValue().toDouble(), 0);
}

TEST_F(DotMarkTest, TheSameValueStartsNoAnimation) {
  DotMark mark(true, markSize);
  mark.setFilled(true);
  EXPECT_EQ(mark.fillAnimation().state(), QAbstractAnimation::Stopped);
  EXPECT_DOUBLE_EQ(mark.fill(), 1);
}

} // namespace
} // namespace quillon
