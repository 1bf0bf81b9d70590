#pragma once
// The six parts of a key look that the editor steps through one at a time.

#include <array>
#include <optional>
#include <string_view>

#include "TesselCore/base/Json.h"
#include "TesselCore/base/RawEnum.h"

namespace tessel {

// background, key, enter and pressed are the colour parts; font edits the look's face.
enum class KeyLookPart { background, key, enter, text, pressed, font };

// The raw value of each case, in declaration order.
template <>
inline constexpr auto rawCases<KeyLookPart> = rawTable<KeyLookPart>({
    {KeyLookPart::background, "background"},
    {KeyLookPart::key, "key"},
    {KeyLookPart::enter, "enter"},
    {KeyLookPart::text, "text"},
    {KeyLookPart::pressed, "pressed"},
    {KeyLookPart::font, "font"},
});

// The parts the editor shows, in its order: every part, in declaration order.
inline constexpr auto shownKeyLookParts = allCases<KeyLookPart>();

// Whether the part picks a body colour.
constexpr bool isColorPart(KeyLookPart part) {
  return part != KeyLookPart::text && part != KeyLookPart::font;
}

} // namespace tessel
