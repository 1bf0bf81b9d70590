#include "TesselCore/look/KeyTheme.h"

#include "TesselCore/look/Palette.h"
#include "TesselCore/look/ThemeColor.h"

namespace tessel {
namespace {

// The colour overrides, each a colour text.
constexpr std::array colorMembers = {&KeyTheme::plate,   &KeyTheme::key,   &KeyTheme::function,
                                     &KeyTheme::enter,   &KeyTheme::text,  &KeyTheme::enterText,
                                     &KeyTheme::pressed, &KeyTheme::accent};

} // namespace

std::optional<KeyTheme> JsonValue<KeyTheme>::read(const Json& json) {
  KeyTheme theme = readFieldsLeniently<KeyTheme>(json);
  // A colour member that is not a colour text reads as no colour.
  for (const auto member : colorMembers) {
    if (theme.*member && !ThemeColor::fromHex(*(theme.*member))) {
      (theme.*member).reset();
    }
  }

  // A palette look that can no longer be resolved falls back whole to the default palette
  // look, rather than being drawn from half of what was stored. A draw member that is a text
  // counts as stored even when it names no draw style.
  const bool drawStored =
      readMemberLeniently<std::string>(json, fieldName(&KeyTheme::draw)).has_value();
  const bool resolvable =
      theme.palette && Palette::named(*theme.palette) && (!drawStored || theme.draw);
  if (!resolvable && (theme.palette || drawStored)) {
    theme.palette = Palette::fallback().id;
    theme.draw = DrawStyle::fill;
  }
  return theme;
}

} // namespace tessel
