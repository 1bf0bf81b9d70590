#include "Quillon/StatusDot/DotImage.h"

#include <QPainter>
#include <gtest/gtest.h>

#include "Quillon/testing/widgets/WidgetTesting.h"

namespace quillon {
namespace {

// Drawn large enough to measure to a quarter of a point.
constexpr double measureRatio = 4;

bool isDark(const QColor& pixel) {
  return pixel.alpha() > 128 && pixel.lightness() < 64;
}
bool isLight(const QColor& pixel) {
  return pixel.alpha() > 128 && pixel.lightness() > 192;
}

// The dark run across the image's middle row: first pixel and width in pixels.
std::pair<int, int> darkRun(const QImage& image) {
  const int row = image.height() / 2;
  int first = -1;
  int last = -1;
  for (int x = 0; x < image.width(); ++x) {
    if (isDark(image.pixelColor(x, row))) {
      first = first < 0 ? x : first;
      last = x;
    }
  }
  return {first, first < 0 ? 0 : last - first + 1};
}

TEST(DotImage, DrawsEachLookAtItsDiameter) {
  const struct {
    DotLook look;
    double scale;
    double diameter;
    bool filled;
  } cases[] = {
      {DotLook::off, 1, 10, false},        {DotLook::linked, 1, 7, true},
      {DotLook::ready, 1, 10, true},       {DotLook::ready, 1.35, 13.5, true},
      {DotLook::linked, 1.35, 9.45, true}, {DotLook::off, 1.35, 13.5, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "look " << static_cast<int>(c.look) << " scale " << c.scale);
    EXPECT_DOUBLE_EQ(dotDiameter(c.look, c.scale), c.diameter);

    const QImage image = dotImage(c.look, c.scale, measureRatio);
    ASSERT_EQ(image.size(), QSize(72, 72));
    const auto [first, width] = darkRun(image);
    EXPECT_NEAR(width / measureRatio, c.diameter, 0.5);
    // Centred: as much room on the left as on the right.
    EXPECT_NEAR(first, image.width() - first - width, 1);

    const QColor centre = widgettest::pixelAt(image, 9, 9);
    EXPECT_EQ(isDark(centre), c.filled) << "a ring is hollow, a disc is not";
    // A light band hugs the dark shape, so that it shows on a dark panel too.
    EXPECT_TRUE(isLight(image.pixelColor(first - 2, image.height() / 2)));
    // Beyond it the image is clear.
    EXPECT_EQ(image.pixelColor(1, 1).alpha(), 0);
  }
}

TEST(DotImage, RendersReviewSheetOnLightAndDarkPanels) {
  widgettest::ensureWidgetApplication();
  const DotLook looks[] = {DotLook::off, DotLook::linked, DotLook::ready};
  const double scales[] = {1, 1.35};
  const QColor panels[] = {QColor(236, 236, 236), QColor(40, 40, 40)};
  const int cell = static_cast<int>(DotImage::side * measureRatio);
  QImage sheet(cell * 6, cell * 2, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&sheet);
  for (int row = 0; row < 2; ++row) {
    painter.fillRect(0, row * cell, sheet.width(), cell, panels[row]);
    int column = 0;
    for (const double scale : scales) {
      for (const DotLook look : looks) {
        QImage image = dotImage(look, scale, measureRatio);
        image.setDevicePixelRatio(1);
        painter.drawImage(column++ * cell, row * cell, image);
      }
    }
  }
  painter.end();
  // On either panel the dark dot and its light band both show.
  for (int row = 0; row < 2; ++row) {
    const QColor panel = panels[row];
    int differing = 0;
    for (int x = 0; x < sheet.width(); ++x) {
      const QColor pixel = sheet.pixelColor(x, row * cell + cell / 2);
      differing += std::abs(pixel.lightness() - panel.lightness()) > 100 ? 1 : 0;
    }
    EXPECT_GT(differing, 6 * 8) << "row " << row;
  }
  EXPECT_TRUE(widgettest::savePng(sheet, QUILLON_RENDER_DIRECTORY, "dot-looks.png"));
}

} // namespace
} // namespace quillon
