/*
 * Holds the built-in palettes as a compile-time table of 24-bit colours and converts it, on first
 * use, into one vector that later calls share. named() scans that vector and returns a copy, while
 * the two fallbacks are looked up by id once and then handed out by reference. The shared objects
 * are function-local statics, so their set-up is thread-safe and does not depend on the order in
 * which source files are initialised. Both fallback ids must name a row of the table.
 */
#include "TesselCore/look/Palette.h"

#include <algorithm>
#include <cstdint>

namespace tessel {
namespace {

// Renaming or removing the row with this id, or the dark one below, still compiles, but the
// matching fallback function then throws std::bad_optional_access when called.
constexpr std::string_view fallbackID = "ame";
constexpr std::string_view darkFallbackID = "hoshizora";

// One row of the table: the id, the name and the twelve colours as 0xRRGGBB, board to card.
struct PaletteRow {
  // The views point at string literals, which live as long as the program; palette() makes the
  // owned copies.
  std::string_view id;
  std::string_view name;
  // Column order of the table. The twelve values share one type, so two swapped columns compile
  // without complaint and show up only as wrong colours.
  std::uint32_t board, key, keyText, function, functionText, enter, enterText, space, spaceText,
      delete_, deleteText, card;

  // Fills Palette by position, so this list has to follow the member order of the struct. For
  // "fuji" the board 0xE6E3EC becomes 230/255, 227/255 and 236/255.
  Palette palette() const {
    return {std::string(id),
            std::string(name),
            LookRGB::fromHex(board),
            LookRGB::fromHex(key),
            LookRGB::fromHex(keyText),
            LookRGB::fromHex(function),
            LookRGB::fromHex(functionText),
            LookRGB::fromHex(enter),
            LookRGB::fromHex(enterText),
            LookRGB::fromHex(space),
            LookRGB::fromHex(spaceText),
            LookRGB::fromHex(delete_),
            LookRGB::fromHex(deleteText),
            LookRGB::fromHex(card)};
  }
};

// clang-format off
constexpr PaletteRow paletteRows[] = {
    // id            name             board     key       keyText   function  functionText enter   enterText space    spaceText delete   deleteText card
    {"fuji",       "藤",            0xE6E3EC, 0xF3F2F6, 0x4E4666, 0x9D8FC6, 0xFFFFFF, 0xC9C0E3, 0x4E4666, 0xC9C0E3, 0x4E4666, 0x9D8FC6, 0xFFFFFF, 0xCAC4DA},
    {"cafe",       "カフェ",        0xE6E0D5, 0xF3EFE7, 0x6B5F4C, 0xD9CFBE, 0x6B5F4C, 0xB8C6A4, 0x4B5A3E, 0xB8C6A4, 0x4B5A3E, 0xE3C4BD, 0x6B4A44, 0xCCC4B4},
    {"cafeRose",   "カフェ ローズ", 0xE6E0D6, 0xF3EFE7, 0x6B5F4C, 0xD9CFBE, 0x6B5F4C, 0xE3C4BD, 0x6B4A44, 0xE3C4BD, 0x6B4A44, 0xD9CFBE, 0x6B5F4C, 0xCCC2B9},
    {"asatsuyu",   "朝つゆ",        0xECEBE9, 0xF5F5F3, 0x505553, 0xA9B8AE, 0xFFFFFF, 0xE8C8BB, 0x6B4A40, 0xE8C8BB, 0x6B4A40, 0xA9B8AE, 0xFFFFFF, 0xA7AFAE},
    {"aoMomo",     "青と桃",        0xE9EAEC, 0xF4F5F5, 0x33435B, 0x4F78B3, 0xFFFFFF, 0xECC8CF, 0x5B3A42, 0xECC8CF, 0x5B3A42, 0x4F78B3, 0xFFFFFF, 0xBCCBD6},
    {"aoMidori",   "青と緑",        0xE9EAEC, 0xF4F5F5, 0x33435B, 0x4F78B3, 0xFFFFFF, 0xB9CFB4, 0x3F5A3A, 0xC3D6E0, 0x33435B, 0x4F78B3, 0xFFFFFF, 0xC3CBBF},
    {"lemon",      "レモン",        0xEEEDE8, 0xF6F5F1, 0x6E6545, 0xEAD39B, 0x6E6545, 0xBFD6D8, 0x3D5A5C, 0xBFD6D8, 0x3D5A5C, 0xEAD39B, 0x6E6545, 0xE3D5B0},
    {"sumire",     "すみれ",        0xE9E8EC, 0xF5F4F6, 0x4D4A55, 0xCFCBE0, 0x4D4A55, 0x6C6870, 0xFFFFFF, 0x6C6870, 0xFFFFFF, 0xCFCBE0, 0x4D4A55, 0xD6D4DC},
    {"sakura",     "桜",            0xEEEBEA, 0xF6F4F3, 0x6E6B79, 0xEBCBD0, 0x6B4A52, 0x6E6B8C, 0xFFFFFF, 0x6E6B8C, 0xFFFFFF, 0xEBCBD0, 0x6B4A52, 0xD8CBCA},
    {"ame",        "雨",            0xE7E6E3, 0xF2F1EE, 0x5A5853, 0xD0CEC9, 0x5A5853, 0x8E8C87, 0xFFFFFF, 0xD0CEC9, 0x5A5853, 0x8E8C87, 0xFFFFFF, 0xC1C1BF},
    {"niwa",       "庭",            0xE8E6DF, 0xF4F2EC, 0x5A5E4E, 0xA2B28F, 0xFFFFFF, 0xDC7A4C, 0xFFFFFF, 0xEFE3C9, 0x5A5E4E, 0xA2B28F, 0xFFFFFF, 0x7F816F},
    {"uma",        "午",            0xE7E4DF, 0xF4F2EE, 0x5C5148, 0xA5937D, 0xFFFFFF, 0x5C5148, 0xFFFFFF, 0xF4F2EE, 0x5C5148, 0xA5937D, 0xFFFFFF, 0xBCB3A5},
    {"mocha",      "モカ",          0xE4DED3, 0x9C8A74, 0xF7F2E8, 0xEFE9DE, 0x5D5143, 0x4E4438, 0xF2ECE2, 0x4E4438, 0xF2ECE2, 0xEFE9DE, 0x5D5143, 0xBCAB9E},
    {"caramel",    "キャラメル",    0x2F2C29, 0xF1EBE1, 0x5E4F42, 0xD9C7AE, 0x5E4F42, 0xA38A6E, 0xFFFFFF, 0xA38A6E, 0xFFFFFF, 0xD9C7AE, 0x5E4F42, 0xAA9584},
    {"yugure",     "夕暮れ",        0x262425, 0xDCD5D3, 0x3A3536, 0x4F4A50, 0xE6E0DE, 0xA99DBA, 0x2C2733, 0xA99DBA, 0x2C2733, 0x4F4A50, 0xE6E0DE, 0x69686D},
    {"hoshizora",  "星空",          0x17181E, 0x2E2F37, 0xC9CCD8, 0x22232B, 0x9DA1B2, 0xB8C0DE, 0x22263A, 0xB8C0DE, 0x22263A, 0x22232B, 0x9DA1B2, 0x3E3D4F},
    {"nami",       "波",            0x2B3030, 0xEFEBE2, 0x3D4A4C, 0xC1DADB, 0x3D4A4C, 0x3D4A4C, 0xE8F1F1, 0x3D4A4C, 0xE8F1F1, 0xC1DADB, 0x3D4A4C, 0xCCD5D6},
    {"obake",      "おばけ",        0x272524, 0xEFE9E1, 0x3F3B39, 0x45413F, 0xE9E3DB, 0xE7B9B9, 0x5A3A3A, 0xE7B9B9, 0x5A3A3A, 0x45413F, 0xE9E3DB, 0x4A4240},
    {"matcha",     "抹茶",          0x232725, 0xEEEDE9, 0x383D3A, 0xCAD4C3, 0x384238, 0x4F6B5A, 0xFFFFFF, 0x4F6B5A, 0xFFFFFF, 0xCAD4C3, 0x384238, 0x4F5C55},
    {"mori",       "森",            0x2A2A27, 0x7E8376, 0xF2EFE6, 0xE3DED1, 0x3A3B35, 0x3A3B35, 0xE3DED1, 0x3A3B35, 0xE3DED1, 0xE3DED1, 0x3A3B35, 0xA3A59C},
    {"yoichi",     "夜市",          0x18171A, 0x2D2C2F, 0xD8D4DA, 0x3B393C, 0xB9B5BB, 0xD98575, 0xFFFFFF, 0xB8A5C9, 0x2D2433, 0x3B393C, 0xB9B5BB, 0x46474B},
    {"ichigoMilk", "いちごミルク",  0x352F2D, 0xE8CBC5, 0x6A4542, 0xF3EDE7, 0x6A4542, 0xA9605B, 0xFFFFFF, 0xA9605B, 0xFFFFFF, 0xF3EDE7, 0x6A4542, 0xD6C2BF},
    {"tsukimi",    "月見",          0x262422, 0xF1EFEA, 0x3A3734, 0x3A3734, 0xE9E5DE, 0xE2BF95, 0x4A3520, 0xE2BF95, 0x4A3520, 0x3A3734, 0xE9E5DE, 0xCCBAA4},
    {"yukiakari",  "雪あかり",      0x2D2F31, 0xDDE7F1, 0x475868, 0xF3F3F2, 0x475868, 0xE9D4B6, 0x5A4630, 0xF3F3F2, 0x475868, 0x9FB4C8, 0xFFFFFF, 0xCAD1DC},
};
// clang-format on

} // namespace

const std::vector<Palette>& Palette::all() {
  // The lambda runs once, on the first call. Rows are added in table order, which makes the table
  // order the catalogue order that callers see.
  static const std::vector<Palette> palettes = [] {
    std::vector<Palette> built;
    built.reserve(std::size(paletteRows));
    for (const auto& row : paletteRows) {
      built.push_back(row.palette());
    }
    return built;
  }();
  // The vector lives until the program ends, so callers may keep this reference.
  return palettes;
}

std::optional<Palette> Palette::named(std::optional<std::string_view> id) {
  // An absent id is answered before the search, which would otherwise dereference an empty
  // optional.
  if (!id) {
    return std::nullopt;
  }
  const auto& palettes = all();
  // Ids are compared byte for byte: "Ame" or "ame " finds nothing. Should two rows share an id,
  // the earlier one is returned and the later one cannot be reached by name.
  const auto found = std::find_if(palettes.begin(), palettes.end(),
                                  [&](const Palette& palette) { return palette.id == *id; });
  // The result is a copy, so a caller can change it without touching the shared table.
  return found == palettes.end() ? std::nullopt : std::optional(*found);
}

const Palette& Palette::fallback() {
  // value() throws if the id has no row. The static then counts as not initialised, and the next
  // call tries again.
  static const Palette palette = named(fallbackID).value();
  return palette;
}

const Palette& Palette::darkFallback() {
  // Kept apart from fallback(), so a missing dark row does not affect callers of the light one.
  static const Palette palette = named(darkFallbackID).value();
  return palette;
}

bool Palette::isDarkBoard() const {
  // Luminance is measured in linear light, so 0.45 corresponds to a fairly bright grey of about
  // 0.70 per component. The limit is also looser than LookRGB::isDark(): a board of 808080 has a
  // luminance near 0.22, which is dark here but not there. A board exactly at the limit counts as
  // light.
  return board.luminance() < darkBoardLuminance;
}

} // namespace tessel
