#pragma once
// The emoji texts of the catalogue, as tools/emoji/generate.mjs writes them from the Unicode
// emoji data into EmojiCatalogData.cpp. Each row holds emoji separated by single spaces, in
// display order; the tone table holds one line per emoji with skin tones: the base and its five
// toned forms, light to dark, separated by single spaces, lines ended by line feeds.

#include <array>
#include <cstddef>
#include <string_view>

namespace tessel::EmojiCatalogData {

inline constexpr std::size_t compactRowCount = 7;
inline constexpr std::size_t fullRowCount = 9;

// The compact category set.
extern const std::array<std::string_view, compactRowCount> compactRows;
// The nine groups of the Unicode emoji data, skin-tone components left out: smileys, people,
// animals and nature, food, travel, activities, objects, symbols, flags.
extern const std::array<std::string_view, fullRowCount> fullRows;
// The people with skin-tone forms, in the people row's order.
extern const std::string_view toneTable;

} // namespace tessel::EmojiCatalogData
