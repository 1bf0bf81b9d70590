/*
 * Draws a mark whose look follows from one number, `fill_`: 0 is the ring, 1 the disc. setFilled()
 * aims the animation at one of these ends, each animated value lands in `fill_` and asks for a
 * repaint, and paintEvent() derives the ring's opacity and the disc's scale from it.
 */
#include "Quillon/SharedWidgets/DotMark.h"

#include <QEasingCurve>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "Quillon/SharedWidgets/PanelStyle.h"

namespace quillon {
namespace {

// The miter limit of the ring's line.
constexpr double ringMiterLimit = 10;

} // namespace

DotMark::DotMark(bool filled, double size, QWidget* parent)
    : QWidget(parent), filled_(filled), size_(size), fill_(filled ? 1 : 0) {
  // Rounding up keeps a fractional size from clipping the circle: 33.5 becomes 34, plus 2 on each
  // side, 38.
  const int side = static_cast<int>(std::ceil(size_)) + 2 * margin;
  setFixedSize(side, side);
  setAttribute(Qt::WA_TranslucentBackground);
  QEasingCurve spring(QEasingCurve::OutBack);
  spring.setOvershoot(springOvershoot);
  animation_.setEasingCurve(spring);
  animation_.setDuration(springMilliseconds);
  connect(&animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    fill_ = value.toDouble();
    update();
  });
}

void DotMark::setFilled(bool filled) {
  if (filled == filled_) {
    return;
  }
  filled_ = filled;
  // A change during a change starts from where the mark is now.
  animation_.stop();
  animation_.setStartValue(fill_);
  animation_.setEndValue(filled_ ? 1.0 : 0.0);
  animation_.start();
}

void DotMark::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor color = PanelStyle::primary(palette());
  const QPointF centre(width() / 2.0, height() / 2.0);
  const double radius = size_ / 2;

  // The spring carries `fill_` past its ends, so the clamp is needed: 1.05 would give an opacity
  // of -0.05.
  const double ringOpacity = std::clamp(1 - fill_, 0.0, 1.0);
  if (ringOpacity > 0) {
    QPen pen(color, lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(ringMiterLimit);
    painter.setOpacity(ringOpacity);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, radius, radius);
  }

  // Only the lower end is limited; above 1 the disc grows briefly into the margin.
  const double discScale = std::max(hiddenDiscScale, fill_);
  painter.setOpacity(1);
  painter.setPen(Qt::NoPen);
  painter.setBrush(color);
  painter.drawEllipse(centre, radius * discScale, radius * discScale);
}

} // namespace quillon
