#include "Quillon/SharedWidgets/QrView.h"

#include <QPainter>

namespace quillon {

QrView::QrView(QImage code, int side, QWidget* parent) : QWidget(parent), code_(std::move(code)) {
  setFixedSize(side, side);
}

void QrView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Nearest-neighbour scaling: a blurred module edge makes the code harder to read.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(rect(), code_);
}

} // namespace quillon
