/*
 * Paints the status dot in points and lets the image's pixel ratio turn them into pixels, so one
 * set of coordinates serves each density. Only the diameter follows the scale; canvas, halo and
 * ring stroke keep their size, so the icon does not grow while the dot swells.
 */
#include "Quillon/StatusDot/DotImage.h"

#include <QPainter>
#include <QPixmap>
#include <cmath>

namespace quillon {
namespace {

const QColor dotColor(0, 0, 0);
const QColor haloColor(255, 255, 255, 230);
constexpr double highDensity = 2;

} // namespace

double dotDiameter(DotLook look, double scale) {
  switch (look) {
  case DotLook::off:
    return scale * DotImage::ringDiameter;
  case DotLook::linked:
    return scale * DotImage::linkedDiameter;
  case DotLook::ready:
    return scale * DotImage::readyDiameter;
  }
  // Reached only by a value outside the three looks.
  return 0;
}

QImage dotImage(DotLook look, double scale, double devicePixelRatio) {
  // Rounded to whole pixels: 18 × 1.25 = 22.5 gives 23.
  const int pixels = static_cast<int>(std::lround(DotImage::side * devicePixelRatio));
  QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(devicePixelRatio);
  image.fill(Qt::transparent);

  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const double d = dotDiameter(look, scale);
  const QPointF centre(DotImage::side / 2, DotImage::side / 2);
  const QRectF square(centre.x() - d / 2, centre.y() - d / 2, d, d);

  if (look == DotLook::off) {
    // The stroke is centred on the oval, so insetting by half its width puts the ring's
    // outer edge at d.
    const double inset = DotImage::ringLineWidth / 2;
    const QRectF oval = square.adjusted(inset, inset, -inset, -inset);
    painter.setBrush(Qt::NoBrush);
    // The wider stroke goes first and shows on both sides of the ring. At scale 1 the oval is 8.8
    // across: the halo spans diameters 5.6 to 12, the ring 7.6 to 10.
    painter.setPen(QPen(haloColor, DotImage::ringLineWidth + 2 * DotImage::haloWidth));
    painter.drawEllipse(oval);
    painter.setPen(QPen(dotColor, DotImage::ringLineWidth));
    painter.drawEllipse(oval);
  } else {
    const double halo = DotImage::haloWidth;
    painter.setPen(Qt::NoPen);
    painter.setBrush(haloColor);
    painter.drawEllipse(square.adjusted(-halo, -halo, halo, halo));
    painter.setBrush(dotColor);
    painter.drawEllipse(square);
  }
  return image;
}

QIcon dotIcon(DotLook look, double scale) {
  // Holds 18- and 36-pixel pixmaps, from which QIcon picks by density.
  QIcon icon;
  icon.addPixmap(QPixmap::fromImage(dotImage(look, scale, 1)));
  icon.addPixmap(QPixmap::fromImage(dotImage(look, scale, highDensity)));
  return icon;
}

} // namespace quillon
