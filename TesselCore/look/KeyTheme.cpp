#include "TesselCore/look/KeyTheme.h"

#include "TesselCore/geometry/LenientJson.h"
#include "TesselCore/look/Palette.h"
#include "TesselCore/look/ThemeColor.h"

namespace tessel {
namespace {

constexpr std::string_view styleMember = "style";
constexpr std::string_view shapeMember = "shape";
constexpr std::string_view plateMember = "plate";
constexpr std::string_view keyMember = "key";
constexpr std::string_view functionMember = "function";
constexpr std::string_view enterMember = "enter";
constexpr std::string_view textMember = "text";
constexpr std::string_view enterTextMember = "enterText";
constexpr std::string_view pressedMember = "pressed";
constexpr std::string_view accentMember = "accent";
constexpr std::string_view faceMember = "face";
constexpr std::string_view paletteMember = "palette";
constexpr std::string_view drawMember = "draw";

// The member's text when it is a colour text; anything else reads as no colour.
std::optional<std::string> colorMember(const Json& json, std::string_view name) {
  auto text = lenientMember<std::string>(json, name);
  if (text && ThemeColor::fromHex(*text)) {
    return text;
  }
  return std::nullopt;
}

} // namespace

std::optional<KeyTheme> KeyTheme::fromJson(const Json& json) {
  KeyTheme theme;
  if (!json.is_object()) {
    return theme;
  }
  theme.style = lenientMember<KeyStyle>(json, styleMember).value_or(KeyStyle::standard);
  theme.shape = lenientMember<KeyShape>(json, shapeMember);
  theme.plate = colorMember(json, plateMember);
  theme.key = colorMember(json, keyMember);
  theme.function = colorMember(json, functionMember);
  theme.enter = colorMember(json, enterMember);
  theme.text = colorMember(json, textMember);
  theme.enterText = colorMember(json, enterTextMember);
  theme.pressed = colorMember(json, pressedMember);
  theme.accent = colorMember(json, accentMember);
  theme.face = lenientMember<KeyFace>(json, faceMember);

  // A palette look that can no longer be resolved falls back whole to the default palette
  // look, rather than being drawn from half of what was stored.
  const auto paletteText = lenientMember<std::string>(json, paletteMember);
  const auto drawText = lenientMember<std::string>(json, drawMember);
  const auto drawStyle = drawText ? fromRaw<DrawStyle>(*drawText) : std::nullopt;
  const bool resolvable = paletteText && Palette::named(*paletteText) && (!drawText || drawStyle);
  if (resolvable) {
    theme.palette = paletteText;
    theme.draw = drawStyle;
  } else if (paletteText || drawText) {
    theme.palette = Palette::fallback().id;
    theme.draw = DrawStyle::fill;
  }
  return theme;
}

Json KeyTheme::toJson() const {
  Json json = Json::object();
  writeMember(json, styleMember, style);
  writeOptional(json, shapeMember, shape);
  writeOptional(json, plateMember, plate);
  writeOptional(json, keyMember, key);
  writeOptional(json, functionMember, function);
  writeOptional(json, enterMember, enter);
  writeOptional(json, textMember, text);
  writeOptional(json, enterTextMember, enterText);
  writeOptional(json, pressedMember, pressed);
  writeOptional(json, accentMember, accent);
  writeOptional(json, faceMember, face);
  writeOptional(json, paletteMember, palette);
  writeOptional(json, drawMember, draw);
  return json;
}

} // namespace tessel
