#pragma once
// The emoji board's built-in tables: the starter row, the compact and the full category sets,
// the skin-tone variants, and the text rules that relate an emoji to its toned forms. Every
// table is built once, on first use, and never changes.
//
// An emoji is one text; U+FE0F may or may not follow a character. The full set spells each emoji
// in its fully qualified form ("❤️" with U+FE0F, "⚽" without); the compact set sometimes adds
// U+FE0F where that form has none, so the rules compare emoji with U+FE0F removed. The skin-tone
// modifiers are U+1F3FB to U+1F3FF, light to dark. Emoji have no canonical decompositions, so
// their bytes are already the keys of the maps here.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tessel::EmojiCatalog {

struct Category {
  std::string name;   // the title, Japanese
  std::string symbol; // the emoji that stands for the category on the category bar
  std::vector<std::string> emoji;

  bool operator==(const Category&) const = default;
};

// 24 everyday emoji.
const std::vector<std::string>& starter();
// The compact set of seven categories.
const std::vector<Category>& categories();
// The nine categories of the Unicode emoji data; the symbols category ends with the compact
// set's emoji that no group holds. The compact set when the data is empty.
const std::vector<Category>& full();

// The five toned forms of a base, light to dark; empty for an emoji without tones (a toned
// emoji included). U+FE0F in the argument is ignored.
std::span<const std::string> toneVariants(std::string_view emoji);
// The emoji without its skin tone, spelled as the full set spells it; the emoji unchanged
// (U+FE0F included) when it has no tone.
std::string base(std::string_view emoji);
// The comparison key: the emoji without skin-tone modifiers and U+FE0F.
std::string key(std::string_view emoji);
// The emoji without U+FE0F.
std::string withoutVariationSelector(std::string_view emoji);

} // namespace tessel::EmojiCatalog
