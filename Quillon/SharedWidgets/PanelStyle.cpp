/*
 * Builds the font and derives label colours from the palette passed in. The fainter colours are
 * the primary one with less alpha, so they follow the palette's text colour on light and dark
 * themes alike.
 */
#include "Quillon/SharedWidgets/PanelStyle.h"

#include <QFontDatabase>
#include <QWidget>

namespace quillon::PanelStyle {
namespace {

// Han characters look different in Chinese and Japanese faces; the general fallback may pick
// either, so the Japanese one is named.
const QString japaneseFamily = QStringLiteral("Noto Sans CJK JP");

// Multiplies the alpha instead of replacing it, so a translucent text colour grows fainter still:
// 0.8 at opacity 0.5 gives 0.4.
QColor withOpacity(QColor color, double opacity) {
  color.setAlphaF(static_cast<float>(color.alphaF() * opacity));
  return color;
}

} // namespace

QFont font(double size, QFont::Weight weight) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setFamilies({font.family(), japaneseFamily});
  // Pixel sizes are whole numbers, so 12.5 becomes 13.
  font.setPixelSize(qRound(size));
  font.setWeight(weight);
  return font;
}

QColor primary(const QPalette& palette) {
  return palette.color(QPalette::WindowText);
}

QColor secondary(const QPalette& palette) {
  return withOpacity(primary(palette), secondaryOpacity);
}

QColor tertiary(const QPalette& palette) {
  return withOpacity(primary(palette), tertiaryOpacity);
}

QColor separator(const QPalette& palette) {
  return withOpacity(primary(palette), separatorOpacity);
}

QColor windowBackground(const QPalette& palette) {
  return palette.color(QPalette::Window);
}

void setTextColor(QWidget& widget, const QColor& color) {
  // This is a copy; the widget changes only at setPalette.
  QPalette palette = widget.palette();
  palette.setColor(QPalette::WindowText, color);
  palette.setColor(QPalette::ButtonText, color);
  palette.setColor(QPalette::Text, color);
  widget.setPalette(palette);
}

} // namespace quillon::PanelStyle
