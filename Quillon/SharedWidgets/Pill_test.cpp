/*
 * Checks the pill by rendering it to an image and sampling pixels, then checks its font and size
 * against the metrics. Alpha tells the capsule, its outline and the clear interior apart;
 * lightness tells label colour from window colour.
 */
#include "Quillon/SharedWidgets/Pill.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

#include "Quillon/SharedWidgets/PanelStyle.h"
#include "Quillon/testing/widgets/WidgetTesting.h"

namespace quillon {
namespace {

using widgettest::pixelAt;

constexpr double pixelRatio = 4;
constexpr int pillWidth = 220;

TEST(Pill, PaintsFilledAndOutlinedCapsulesAndDimsWhilePressed) {
  widgettest::ensureWidgetApplication();
  const struct {
    bool filled;
    bool pressed;
    int insideAlpha;  // inside the capsule, away from the text
    // Pressed values are 255 × 0.75 = 191.25, stored as 191; the clear inside stays 0 at either
    // opacity.
    int outlineAlpha; // on the capsule's top edge
  } cases[] = {
      {false, false, 0, 255},
      {false, true, 0, 191},
      {true, false, 255, 255},
      {true, true, 191, 191},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "filled " << c.filled << " pressed " << c.pressed);
    Pill pill(QStringLiteral("システム設定を開く"), c.filled);
    pill.resize(pillWidth, pill.sizeHint().height());
    pill.setDown(c.pressed);
    const QImage image = widgettest::render(pill, pixelRatio);
    const double middle = pill.height() / 2.0;

    // Half a height in from the right end is the centre of the rounded cap, beyond the centred
    // label at this width.
    const QColor inside = pixelAt(image, pill.width() - middle, middle);
    EXPECT_NEAR(inside.alpha(), c.insideAlpha, 2);
    // The 1-point outline covers y from 0 to 1, so 0.5 is the middle of the stroke.
    const QColor outline = pixelAt(image, pill.width() / 2.0, 0.5);
    EXPECT_NEAR(outline.alpha(), c.outlineAlpha, 2);
    EXPECT_LT(outline.lightness(), 64) << "the capsule is in the label colour";

    // The lettering: window colour on the filled capsule, label colour on the clear one.
    const QColor background = PanelStyle::windowBackground(pill.palette());
    int light = 0;
    int dark = 0;
    // A step of 0.25 points is one image pixel at ratio 4.
    for (double x = middle; x < pill.width() - middle; x += 0.25) {
      const QColor pixel = pixelAt(image, x, middle);
      // The alpha limit of 100 admits pressed pixels at 191 and leaves out the clear interior,
      // whose colour means nothing.
      light += pixel.alpha() > 100 && std::abs(pixel.lightness() - background.lightness()) < 20;
      dark += pixel.alpha() > 100 && pixel.lightness() < 64;
    }
    EXPECT_GT(c.filled ? light : dark, 10);
    if (!c.filled) {
      EXPECT_EQ(light, 0);
    }
  }
}

TEST(Pill, IsPaddedAroundItsLabelAndStretchesToTheWidthGiven) {
  widgettest::ensureWidgetApplication();
  const Pill pill(QStringLiteral("あとで"), false);
  const QFontMetrics metrics(pill.font());
  EXPECT_EQ(pill.font().pixelSize(), 13);
  EXPECT_EQ(pill.font().weight(), QFont::DemiBold);
  // The 36 and 18 are the paddings counted on both sides: 2 × 18 and 2 × 9.
  EXPECT_EQ(pill.sizeHint(),
            QSize(metrics.horizontalAdvance(QStringLiteral("あとで")) + 36, metrics.height() + 18));
  EXPECT_EQ(pill.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
}

} // namespace
} // namespace quillon
