/*
 * Computes the frames of the bar's buttons without keeping any state. One step settles the shared
 * width, height, top and gap and places the emoji and paste buttons; the microphone's frame is
 * then derived from that result.
 */
#include "TesselCore/geometry/AuxBarGeometry.h"

#include <algorithm>
#include <cmath>

namespace tessel::AuxBarGeometry {

Buttons buttons(Size size, double keyGap, double rightKeyWidth,
                std::optional<double> pasteCenterX) {
  Buttons result;
  const double pad = (size.height - padFreeHeight) / 2;
  // A NaN is caught first, because std::clamp would hand it back.
  result.pad = std::isnan(pad) ? 0 : std::clamp(pad, 0.0, inset);
  const double bottomInset = std::max(result.pad, keyGap);
  // A comparison with NaN is false, so a NaN width also falls back to the minimum.
  result.width = rightKeyWidth >= minimumButtonWidth ? rightKeyWidth : minimumButtonWidth;
  result.height = std::min(size.height - bottomInset - result.pad, maximumButtonHeight);
  result.gap = std::round(gapShare * result.height);
  result.y = size.height - bottomInset - result.height;
  result.emoji = {{0, result.y}, {result.width, result.height}};
  const double pasteX =
      pasteCenterX ? clamp(*pasteCenterX, size, result.width, result.gap) - result.width / 2
                   : size.width - result.width;
  result.paste = {{pasteX, result.y}, {result.width, result.height}};
  return result;
}

double clamp(double centerX, Size size, double width, double gap) {
  // The right limit is applied last, so it wins when the bar is too narrow for both.
  return std::min(std::max(centerX, gap + width + width / 2), size.width - width / 2);
}

Rect mic(const Buttons& buttons, std::optional<double> micCenterX, bool pasteHidden,
         bool emojiShown, std::optional<double> barWidth) {
  double x = 0;
  if (!micCenterX) {
    x = pasteHidden ? buttons.paste.minX() : buttons.paste.minX() - buttons.gap - buttons.width;
  } else if (!barWidth) {
    x = *micCenterX - buttons.width / 2;
  } else {
    x = std::min(*micCenterX, *barWidth - buttons.width / 2) - buttons.width / 2;
  }
  // Here the left limit comes last and wins, even if the button then passes the bar's right end.
  x = std::max(x, emojiShown ? buttons.emoji.maxX() + buttons.gap : 0);
  return {{x, buttons.y}, {buttons.width, buttons.height}};
}

} // namespace tessel::AuxBarGeometry
