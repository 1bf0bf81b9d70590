// Palette looks, the derived values of a theme and the colours it drops when the key look
// changes: members of KeyTheme.

#include "TesselCore/look/KeyTheme.h"

namespace tessel {

KeyTheme KeyTheme::forPalette(std::string paletteID, DrawStyle drawStyle,
                              std::optional<KeyFace> keyFace) {
  return KeyTheme{.face = keyFace, .palette = std::move(paletteID), .draw = drawStyle};
}

const KeyTheme& KeyTheme::defaultLook() {
  static const KeyTheme theme = forPalette(Palette::fallback().id, DrawStyle::fill);
  return theme;
}

bool KeyTheme::isPaletteLook() const {
  // Tests whether either optional holds a value, not which value: a theme with just draw set to
  // DrawStyle::fill counts, although an unset draw resolves to fill as well.
  return palette || draw;
}

DrawStyle KeyTheme::resolvedDraw() const {
  return draw.value_or(DrawStyle::fill);
}

const Palette& KeyTheme::resolvedPalette() const {
  if (palette) {
    for (const auto& candidate : Palette::all()) {
      // Ids must match exactly, case included: "Mori" misses "mori" and ends at the fallback, as
      // an unset palette does.
      if (candidate.id == *palette) {
        return candidate;
      }
    }
  }
  return Palette::fallback();
}

bool KeyTheme::isPlainStandard() const {
  // An unset shape passes as filled, but a colour field disqualifies the theme by being set at
  // all, even to "red".
  return !isPaletteLook() && style == KeyStyle::standard &&
         shape.value_or(KeyShape::filled) == KeyShape::filled && !plate && !key && !function &&
         !enter && !text && !enterText && !pressed;
}

void KeyTheme::dropColors(const KeyLook& changedFrom, const KeyLook& to) {
  if (changedFrom.background != to.background) {
    plate.reset();
  }
  if (changedFrom.key != to.key) {
    key.reset();
    function.reset();
  }
  if (changedFrom.enter != to.enter) {
    enter.reset();
    // Two look parts govern enterText, so a change of either enter or text clears it.
    enterText.reset();
  }
  if (changedFrom.text != to.text) {
    text.reset();
    enterText.reset();
  }
  if (changedFrom.pressed != to.pressed) {
    pressed.reset();
  }
}

} // namespace tessel
