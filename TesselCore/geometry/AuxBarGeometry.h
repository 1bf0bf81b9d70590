#pragma once
// The buttons inside the aux bar above the keys: the emoji button at its left end, the paste
// button at its right end or where the user put it, and the microphone button. Bar coordinates:
// origin at the bar's top-left corner, y downwards.

#include <optional>

#include "TesselCore/base/Geometry.h"

namespace tessel::AuxBarGeometry {

// The buttons' common size and place.
struct Buttons {
  double pad = 0;    // least inset of the buttons from the bar's top and bottom
  double y = 0;      // the buttons' top
  double width = 0;  // of each button
  double height = 0; // of each button
  double gap = 0;    // kept between neighbouring buttons
  Rect paste;
  Rect emoji;

  bool operator==(const Buttons&) const = default;
};

// The largest pad.
inline constexpr double inset = 4;
// The bar height that leaves no pad: (height − padFreeHeight) / 2 is the pad.
inline constexpr double padFreeHeight = 18;
// Buttons are never narrower than this, nor taller than that.
inline constexpr double minimumButtonWidth = 40;
inline constexpr double maximumButtonHeight = 28;
// The gap between buttons as a share of their height.
inline constexpr double gapShare = 0.618;

// The buttons of a bar of that size over keys with that gap and right column width; the paste
// button flush right, or centred on pasteCenterX kept clear of the emoji button.
Buttons buttons(Size size, double keyGap, double rightKeyWidth, std::optional<double> pasteCenterX);

// A button centre x kept right of the emoji button (and a gap) and inside the bar's right end.
double clamp(double centerX, Size size, double width, double gap);

// The microphone button: left of the paste button (or in its place when it is hidden), or
// centred on micCenterX inside barWidth when given; never over the emoji button when that is
// shown, never left of the bar otherwise.
Rect mic(const Buttons& buttons, std::optional<double> micCenterX, bool pasteHidden,
         bool emojiShown, std::optional<double> barWidth);

} // namespace tessel::AuxBarGeometry
