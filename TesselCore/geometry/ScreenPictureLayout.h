#pragma once
// The small picture of the phone's screen with the keyboard in it: the screen outline for a
// posture, the keyboard band at the bottom, the keyboard's panel inside it and the camera
// cut-out, in the screen's points (origin top-left, y downwards).

#include <optional>
#include <utility>

#include "TesselCore/geometry/BuilderPosture.h"
#include "TesselCore/geometry/ModelSpec.h"

namespace tessel {

struct ScreenPictureLayout {
  struct Rect {
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;

    bool operator==(const Rect&) const = default;
  };

  // Room kept between the camera and a sideways keyboard, in points.
  static constexpr double cameraClearance = 8;

  double screenW = 0;
  double screenH = 0;
  Rect keyboard;              // the band: full screen width, at the bottom
  Rect content;               // the keyboard panel in the band, centred
  std::optional<Rect> camera; // absent where the screen shows none

  // The screen's width and height in the posture: the outer screen closed, the inner screen of
  // the foldable open, the outer screen turned sideways for any other model open.
  static std::pair<double, double> screenSize(const ModelSpec& phone, BuilderPosture posture);
  // The picture for a keyboard of that width and height in the posture: scaled to the screen's
  // width (foldable, or closed), or to the width beside the camera but never enlarged (other
  // models turned sideways); the band is cut to the screen's height.
  static ScreenPictureLayout make(const ModelSpec& phone, BuilderPosture posture, double keyboardW,
                                  double postureH);

  bool operator==(const ScreenPictureLayout&) const = default;
};

} // namespace tessel
