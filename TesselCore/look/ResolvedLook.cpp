/*
 * Turns a set of optional colours into a full look. Fills are settled first, in the order key,
 * function, enter, pressed, because enter copies the function fill and pressed derives from the
 * key fill. Labels come last, since an ink is taken from a finished fill.
 */
#include "TesselCore/look/ResolvedLook.h"

#include "TesselCore/look/StandardKeyColors.h"

namespace tessel {
namespace {

// How far a fill is moved from the colour it derives from: toward white from a dark colour,
// toward black from a light one.
struct Shift {
  double fromDark;  // toward white
  double fromLight; // toward black

  LookRGB apply(const LookRGB& color) const {
    return color.isDark() ? color.mixed(LookRGB::white, fromDark)
                          : color.mixed(LookRGB::black, fromLight);
  }
};

// Keys from the background alone: toward white from either side.
constexpr double keyFromDarkBackground = 0.16;
constexpr double keyFromLightBackground = 0.6;
constexpr Shift functionFromKey{0.12, 0.14};
constexpr Shift functionFromBackground{0.07, 0.1};
constexpr Shift pressedFromKey{0.3, 0.22};

} // namespace

ResolvedLook ResolvedLook::resolve(const Inputs& inputs, bool dark) {
  const StandardKeyColors& standard = StandardKeyColors::of(dark);
  const auto& background = inputs.background;
  // Function, enter and pressed colours are left out here, as they change only their own keys and
  // labels.
  const bool tinted = inputs.key || background;

  LookRGB key = standard.key;
  if (inputs.key) {
    key = *inputs.key;
  } else if (background) {
    key = background->mixed(LookRGB::white,
                            background->isDark() ? keyFromDarkBackground : keyFromLightBackground);
  }

  LookRGB function = standard.function;
  if (inputs.function) {
    function = *inputs.function;
  } else if (inputs.key) {
    function = functionFromKey.apply(*inputs.key);
  } else if (background) {
    // Derived from the background itself, not from the key fill already mixed from it.
    function = functionFromBackground.apply(*background);
  }

  const LookRGB enter = inputs.enter.value_or(function);
  // With a background alone, `key` is the mixed fill, so the shift adds up: red 0x39 gives key
  // 0x59, then 30% toward white gives 0x8B.
  const LookRGB pressed = inputs.pressed ? *inputs.pressed
                          : tinted       ? pressedFromKey.apply(key)
                                         : standard.pressed;

  ResolvedLook look{.background = background,
                    .key = key,
                    .function = function,
                    .enter = enter,
                    .pressed = pressed};
  if (inputs.text) {
    look.keyText = look.functionText = look.enterText = look.pressedText = look.barText =
        *inputs.text;
  } else if (tinted) {
    look.keyText = key.ink();
    look.functionText = function.ink();
    look.enterText = enter.ink();
    look.pressedText = pressed.ink();
    // A key colour alone leaves the bar on the keyboard's own background, so its text stays
    // standard.
    look.barText = background ? background->ink() : standard.text;
  } else {
    // Only the colours given change their own labels.
    look.keyText = standard.text;
    look.functionText = inputs.function ? function.ink() : standard.text;
    // A function colour counts too, because `enter` takes it when no enter colour is given.
    look.enterText = inputs.enter || inputs.function ? enter.ink() : standard.text;
    look.pressedText = inputs.pressed ? pressed.ink() : standard.text;
    look.barText = standard.text;
  }
  return look;
}

} // namespace tessel
