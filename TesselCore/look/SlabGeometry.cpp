#include "TesselCore/look/SlabGeometry.h"

#include <algorithm>

namespace tessel::SlabGeometry {
namespace {

// The square bump of the plain model, its edges inset from the body's top and side.
constexpr double squareBumpSide = 31;
constexpr double squareBumpInset = 5.5;
// The full-width bumps leave this much of the body's width on either side together.
constexpr double plateauWidthInset = 0.6;
constexpr double plateauRadiusInset = 0.3;

} // namespace

Plate screenPlate(const ModelSpec& phone) {
  const double bezel = phone.bezel();
  return {phone.body.w - 2 * bezel, phone.body.h - 2 * bezel,
          std::max(phone.cornerRadius - bezel, minPlateRadius)};
}

std::optional<Bump> rearBump(const ModelSpec& phone) {
  const double halfW = phone.body.w / 2;
  const double halfH = phone.body.h / 2;
  // A bump across the top of the back, touching the top edge.
  const auto plateau = [&](double height, double depth, double bottomRadius) {
    return Bump{0,
                halfH - height / 2,
                phone.body.w - plateauWidthInset,
                height,
                depth,
                phone.cornerRadius - plateauRadiusInset,
                bottomRadius};
  };
  switch (phone.kind) {
  case ModelKind::duo:
    return std::nullopt;
  case ModelKind::iphone17: {
    const double offset = squareBumpInset + squareBumpSide / 2;
    return Bump{halfW - offset, halfH - offset, squareBumpSide, squareBumpSide, 1.9, 8, 8};
  }
  case ModelKind::iphone17Pro:
  case ModelKind::iphone18:
  case ModelKind::iphone18Pro:
    return plateau(35, 1.7, 4);
  case ModelKind::iphoneAir:
    return plateau(24, 2.3, 6);
  }
  return std::nullopt;
}

Focus keyboardFocus(const ModelSpec& phone, double kbFraction) {
  const Plate plate = screenPlate(phone);
  const double kbH = kbFraction * plate.h;
  return {(kbH - plate.h) / 2, plate.w, kbH};
}

} // namespace tessel::SlabGeometry
