// The move of older style themes and body-colour looks onto palette looks: a member of KeyTheme.

#include "TesselCore/look/KeyTheme.h"
#include "TesselCore/look/ThemeColor.h"

namespace tessel {

ThemeAndLook KeyTheme::movedToPalette(const std::optional<KeyTheme>& theme,
                                      const std::optional<KeyLook>& look) {
  if (theme && theme->isPaletteLook()) {
    return {*theme, look};
  }
  KeyFace keyFace = KeyFace::standard;
  if (look) {
    keyFace = look->face;
  } else if (theme && theme->face) {
    keyFace = *theme->face;
  }

  // The old board only decides between a light and a dark palette.
  std::optional<LookRGB> board;
  if (theme && theme->plate) {
    if (const auto plateColor = ThemeColor::fromHex(*theme->plate)) {
      board = plateColor->rgb;
    }
  }
  if (!board && look) {
    if (const auto background = KeyLook::colorNamed(look->background)) {
      board = background->rgb;
    }
  }
  const bool darkBoard = board && board->luminance() < Palette::darkBoardLuminance;
  const Palette& palette = darkBoard ? Palette::darkFallback() : Palette::fallback();

  const KeyLook faceOnly{.face = keyFace};
  return {forPalette(palette.id, DrawStyle::fill, keyFace),
          faceOnly.isStandard() ? std::nullopt : std::optional(faceOnly)};
}

} // namespace tessel
