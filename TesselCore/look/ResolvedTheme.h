#pragma once
// The drawable appearance of the keyboard: the plate behind the keys, the board and the faces of
// each kind of key, normal and pressed. Theme resolution and palette looks build it field by
// field.

#include <optional>
#include <string>

#include "TesselCore/look/DrawStyle.h"
#include "TesselCore/look/KeyFace.h"
#include "TesselCore/look/KeyRole.h"
#include "TesselCore/look/KeyShape.h"
#include "TesselCore/look/KeyStyle.h"
#include "TesselCore/look/LookRGB.h"
#include "TesselCore/look/PlateFill.h"
#include "TesselCore/look/ThemeBoard.h"
#include "TesselCore/look/ThemeColor.h"
#include "TesselCore/look/ThemeFace.h"
#include "TesselCore/look/ThemeShadow.h"

namespace tessel {

struct ResolvedTheme {
  KeyStyle style = KeyStyle::standard; // `standard` for palette looks
  KeyShape shape = KeyShape::filled;
  std::optional<LookRGB> plate; // absent: the keyboard's own background
  bool plateCard = false;       // the plate is drawn as a card
  ThemeFace key;
  ThemeFace function;
  ThemeFace enter;
  ThemeFace pressed;
  ThemeShadow shadow;                // under every key face
  std::optional<double> cornerRatio; // corner radius relative to the key size
  std::optional<ThemeBoard> board;   // absent: no board
  std::optional<ThemeColor> line;    // absent: no lines
  std::optional<LookRGB> accent;
  bool pulse = false; // the return key's glow pulses
  LookRGB barText;    // text and symbols drawn on the plate, outside the keys
  bool isDark = false;
  KeyFace face = KeyFace::standard;

  // Set by palette looks only.
  std::optional<DrawStyle> draw;
  std::optional<std::string> paletteID;
  std::optional<ThemeFace> space;           // absent: `function`
  std::optional<ThemeFace> delete_;         // absent: `function`
  std::optional<ThemeFace> pressedFunction; // absent: `pressed`
  std::optional<ThemeFace> pressedEnter;    // absent: `pressed`
  std::optional<ThemeFace> pressedSpace;    // absent: `pressedFunction`, then `pressed`
  std::optional<ThemeFace> pressedDelete;   // absent: `pressedFunction`, then `pressed`
  std::optional<PlateFill> plateFill;       // absent: the flat `plate` colour
  std::optional<PlateTexture> texture;
  std::optional<ThemeFace> guideKey;      // a plain face of the character keys
  std::optional<ThemeFace> guideFunction; // a plain face of the function keys

  // The face to draw for a key of the role; every role has one. (Named apart from the `face`
  // member, the label typeface.)
  const ThemeFace& faceFor(KeyRole role, bool isPressed) const;

  bool operator==(const ResolvedTheme&) const = default;
};

} // namespace tessel
