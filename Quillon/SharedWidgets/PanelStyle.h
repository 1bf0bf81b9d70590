#pragma once
// The fonts and label colours shared by the panel and the onboarding window. Sizes are in
// points, which are device-independent pixels here, so fonts are sized in pixels.

#include <QColor>
#include <QFont>
#include <QPalette>

class QWidget;

namespace quillon::PanelStyle {

// How strongly secondary and tertiary labels and separators show against the background.
inline constexpr double secondaryOpacity = 0.5;
inline constexpr double tertiaryOpacity = 0.26;
inline constexpr double separatorOpacity = 0.1;

// The system font at the size and weight, with a Japanese face for the kana and kanji.
QFont font(double size, QFont::Weight weight = QFont::Normal);

QColor primary(const QPalette& palette);
QColor secondary(const QPalette& palette);
QColor tertiary(const QPalette& palette);
QColor separator(const QPalette& palette);
QColor windowBackground(const QPalette& palette);

// Sets the colour the widget draws its text in.
void setTextColor(QWidget& widget, const QColor& color);

} // namespace quillon::PanelStyle
