/*
 * Decodes a character into its scalars and accepts it at the first one that is U+FE0F or that ICU
 * reports as having Emoji_Presentation.
 */
#include "TesselCore/words/EmojiCharacter.h"

#include <algorithm>
#include <unicode/uchar.h>

#include "TesselCore/base/Scalars.h"

namespace tessel {

bool hasEmojiPresentation(char32_t scalar) {
  return u_hasBinaryProperty(static_cast<UChar32>(scalar), UCHAR_EMOJI_PRESENTATION) != 0;
}

bool isEmojiCharacter(std::string_view character) {
  const auto all = scalars(character);
  return std::any_of(all.begin(), all.end(), [](char32_t scalar) {
    return scalar == emojiVariationSelector || hasEmojiPresentation(scalar);
  });
}

} // namespace tessel
