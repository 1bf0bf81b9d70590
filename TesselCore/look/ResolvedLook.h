#pragma once
// The drawable colours of a key look: fills and label colours of the key kinds, for light or dark
// appearance.

#include <optional>

#include "TesselCore/look/LookRGB.h"

namespace tessel {

struct ResolvedLook {
  std::optional<LookRGB> background; // absent: the keyboard's own background
  LookRGB key;                       // fill of the character keys
  LookRGB function;                  // fill of the function keys
  LookRGB enter;                     // fill of the return key
  LookRGB pressed;                   // fill of a pressed key
  LookRGB keyText;
  LookRGB functionText;
  LookRGB enterText;
  LookRGB pressedText;
  LookRGB barText; // text and symbols drawn directly on the background

  // The colours a resolution starts from; each absent when not given.
  struct Inputs {
    std::optional<LookRGB> background;
    std::optional<LookRGB> key;
    std::optional<LookRGB> function; // only a theme gives one; a key look never does
    std::optional<LookRGB> enter;
    std::optional<LookRGB> pressed;
    std::optional<LookRGB> text; // one label colour for every key
  };

  // The fill and label rules that key looks and standard-style themes share. A key colour wins
  // over the background for the fills derived from it; a background alone tints every key; an
  // enter, pressed or function colour alone changes only those keys; the rest is the standard
  // colours of the appearance. Labels are the text colour when given, else the ink of each fill
  // while a key or background colour is given, else the standard text colour except on a fill
  // that was given. Always a result: with nothing given, the standard keys.
  static ResolvedLook resolve(const Inputs& inputs, bool dark);

  bool operator==(const ResolvedLook&) const = default;
};

} // namespace tessel
