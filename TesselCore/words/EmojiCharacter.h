#pragma once
// Whether a character is shown as an emoji, by the Unicode property Emoji_Presentation (as the
// ICU in use knows it) or the emoji variation selector.

#include <string_view>

namespace tessel {

// Variation selector 16: asks for the emoji presentation of the scalar before it.
inline constexpr char32_t emojiVariationSelector = 0xFE0F;

// True when the scalar has the property Emoji_Presentation.
bool hasEmojiPresentation(char32_t scalar);

// True when one of the scalars of the character (one extended grapheme cluster) has
// Emoji_Presentation or is U+FE0F; false for a text without such a scalar, the empty one
// included.
bool isEmojiCharacter(std::string_view character);

} // namespace tessel
