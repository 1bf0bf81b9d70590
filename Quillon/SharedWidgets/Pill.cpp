#include "Quillon/SharedWidgets/Pill.h"

#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>

#include "Quillon/SharedWidgets/PanelStyle.h"

namespace quillon {

Pill::Pill(const QString& text, bool filled, QWidget* parent)
    : QAbstractButton(parent), filled_(filled) {
  setText(text);
  setFont(PanelStyle::font(fontSize, QFont::DemiBold));
  // The label is stretched to the full width it is given.
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setAttribute(Qt::WA_TranslucentBackground);
  setCursor(Qt::PointingHandCursor);
}

QSize Pill::sizeHint() const {
  const QFontMetrics metrics(font());
  return {metrics.horizontalAdvance(text()) + 2 * horizontalPadding,
          metrics.height() + 2 * verticalPadding};
}

QSize Pill::minimumSizeHint() const {
  return sizeHint();
}

void Pill::paintEvent(QPaintEvent*) {
  // The pressed opacity applies to the button as a whole, so the body is drawn into a layer
  // first: lettering over a filled capsule must not let the capsule show through.
  QPainter painter(this);
  // The device actually painted on: a widget drawn into an image has that image's density.
  const qreal ratio = painter.paintEngine()->paintDevice()->devicePixelRatioF();
  QPixmap body(size() * ratio);
  body.setDevicePixelRatio(ratio);
  body.fill(Qt::transparent);
  paintBody(body);

  painter.setOpacity(isDown() ? pressedOpacity : 1);
  painter.drawPixmap(0, 0, body);
}

void Pill::paintBody(QPaintDevice& device) const {
  QPainter painter(&device);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor primary = PanelStyle::primary(palette());

  // The outline is centred on the capsule's edge; inset by half its width it stays inside.
  const double inset = outlineWidth / 2;
  const QRectF capsule = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
  const double radius = capsule.height() / 2;
  if (filled_) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(primary);
  } else {
    painter.setPen(QPen(primary, outlineWidth));
    painter.setBrush(Qt::NoBrush);
  }
  painter.drawRoundedRect(capsule, radius, radius);

  painter.setPen(filled_ ? PanelStyle::windowBackground(palette()) : primary);
  painter.setFont(font());
  painter.drawText(rect(), Qt::AlignCenter, text());
}

} // namespace quillon
