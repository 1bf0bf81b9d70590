/*
 * Builds the picture in one pass: the posture picks the screen size, the keyboard is scaled to
 * that screen, and the band and panel are laid against its bottom edge. Width and height share one
 * factor, so the keyboard keeps its proportions until the band is cut to the screen.
 */
#include "TesselCore/geometry/ScreenPictureLayout.h"

#include <algorithm>

namespace tessel {

std::pair<double, double> ScreenPictureLayout::screenSize(const ModelSpec& phone,
                                                          BuilderPosture posture) {
  if (posture == BuilderPosture::closed) {
    return {phone.screen.w, phone.screen.h};
  }
  // A duo without an inner screen also lands here and gets its outer screen turned sideways.
  if (phone.kind != ModelKind::duo || !phone.innerScreen) {
    return {phone.screen.h, phone.screen.w};
  }
  const ModelSpec::SizePt& inner = *phone.innerScreen;
  return posture == BuilderPosture::openPortrait ? std::pair{inner.h, inner.w}
                                                 : std::pair{inner.w, inner.h};
}

ScreenPictureLayout ScreenPictureLayout::make(const ModelSpec& phone, BuilderPosture posture,
                                              double keyboardW, double postureH) {
  const auto [width, height] = screenSize(phone, posture);
  const ModelSpec::Camera& cam = phone.camera;
  const bool sideways = phone.kind != ModelKind::duo && isOpen(posture);
  double contentW = 0;
  double bandH = 0;
  if (!sideways) {
    contentW = width;
    bandH = keyboardW > 0 ? postureH * width / keyboardW : postureH;
  } else {
    // The camera's reach is taken off both ends, though it sits at one, because the panel is
    // centred. With a reach of 48.35 on an 874 wide screen, 761.3 remain.
    const double available = width - 2 * (cam.h / 2 + cam.y + cameraClearance);
    if (keyboardW > 0) {
      const double factor = std::min(available / keyboardW, 1.0);
      contentW = keyboardW * factor;
      bandH = postureH * factor;
    } else {
      contentW = available;
      bandH = postureH;
    }
  }
  // Cutting the height keeps y from going negative; the panel's width stays as scaled.
  const double band = std::min(bandH, height);
  ScreenPictureLayout result;
  result.screenW = width;
  result.screenH = height;
  result.keyboard = {0, height - band, width, band};
  result.content = {(width - contentW) / 2, height - band, contentW, band};
  if (posture == BuilderPosture::closed) {
    result.camera = Rect{cam.x - cam.w / 2, cam.y - cam.h / 2, cam.w, cam.h};
  } else if (sideways) {
    // A quarter turn anticlockwise: the old y becomes x, and y is measured back from the old right
    // edge, so width and height swap.
    result.camera = Rect{cam.y - cam.h / 2, phone.screen.w - cam.x - cam.w / 2, cam.h, cam.w};
  }
  return result;
}

} // namespace tessel
