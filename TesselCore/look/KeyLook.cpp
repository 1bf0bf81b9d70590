/*
 * Holds the table of phone body colours and reads a key look from JSON against it. The fields are
 * first decoded leniently, then the colour ids are checked against the table and unknown ones
 * cleared. Looks refer to colours by id, while choice numbers come from row positions, so both the
 * ids and the row order matter.
 */
#include "TesselCore/look/KeyLook.h"

#include <algorithm>

namespace tessel {
namespace {

// The colour id when it names a row of the table; a stored id that does not is dropped.
std::optional<std::string> knownColorId(std::optional<std::string> id) {
  const auto& colors = KeyLook::colors();
  // id is tested first because the lambda dereferences it. The comparison is exact, so "17.Sage"
  // does not match "17.sage".
  if (id && std::any_of(colors.begin(), colors.end(),
                        [&](const BodyColor& color) { return color.id == *id; })) {
    return id;
  }
  return std::nullopt;
}

} // namespace

const std::vector<BodyColor>& KeyLook::colors() {
  // Built once, on the first call, and shared by reference. Inserting a row shifts the choice
  // numbers after it, but stored looks hold ids and keep their colours.
  static const std::vector<BodyColor> table = {
      {"duo.starwhite", "スターホワイト", "iPhone Duo", LookRGB::fromHex(0xF7F6F5)},
      {"duo.nightsky", "ナイトスカイ", "iPhone Duo", LookRGB::fromHex(0x394452)},
      {"18pro.burgundy", "バーガンディ", "iPhone 18 Pro", LookRGB::fromHex(0x4D1821)},
      {"18pro.glacier", "グレイシャー", "iPhone 18 Pro", LookRGB::fromHex(0xE8F2FF)},
      {"18pro.silver", "シルバー 1", "iPhone 18 Pro", LookRGB::fromHex(0xF7F7F7)},
      {"18pro.black", "ブラック 1", "iPhone 18 Pro", LookRGB::fromHex(0x3C3C3C)},
      {"17e.softpink", "ソフトピンク", "iPhone 17e", LookRGB::fromHex(0xFCE7E6)},
      {"17e16.white", "ホワイト 1", "iPhone 17e・16", LookRGB::fromHex(0xFAFAFA)},
      {"17e16.black", "ブラック 2", "iPhone 17e・16", LookRGB::fromHex(0x4A4E50)},
      {"air.skyblue", "スカイブルー", "iPhone Air", LookRGB::fromHex(0xE5F2FA)},
      {"air.lightgold", "ライトゴールド", "iPhone Air", LookRGB::fromHex(0xFAF3E5)},
      {"air.cloudwhite", "クラウドホワイト", "iPhone Air", LookRGB::fromHex(0xFCFCFC)},
      {"air.spaceblack", "スペースブラック", "iPhone Air", LookRGB::fromHex(0x131313)},
      {"17pro.cosmicorange", "コズミックオレンジ", "iPhone 17 Pro", LookRGB::fromHex(0xF77E39)},
      {"17pro.deepblue", "ディープブルー", "iPhone 17 Pro", LookRGB::fromHex(0x47537D)},
      {"17pro.silver", "シルバー 2", "iPhone 17 Pro", LookRGB::fromHex(0xE7E7E7)},
      {"17.lavender", "ラベンダー", "iPhone 17", LookRGB::fromHex(0xE8D8F2)},
      {"17.mistblue", "ミストブルー", "iPhone 17", LookRGB::fromHex(0xA9BEDE)},
      {"17.sage", "セージ", "iPhone 17", LookRGB::fromHex(0xB9C69C)},
      {"17.white", "ホワイト 2", "iPhone 17", LookRGB::fromHex(0xFCFCFC)},
      {"17.black", "ブラック 3", "iPhone 17", LookRGB::fromHex(0x444647)},
      {"16.ultramarine", "ウルトラマリン", "iPhone 16", LookRGB::fromHex(0xA1B3F7)},
      {"16.teal", "ティール", "iPhone 16", LookRGB::fromHex(0xB5D7D5)},
      {"16.pink", "ピンク", "iPhone 16", LookRGB::fromHex(0xF3B3DD)},
  };
  return table;
}

std::optional<KeyLook> JsonValue<KeyLook>::read(const Json& json) {
  KeyLook look = readFieldsLeniently<KeyLook>(json);
  // Only the colour ids need the table; text and face are settled by the lenient read.
  for (const auto member :
       {&KeyLook::background, &KeyLook::key, &KeyLook::enter, &KeyLook::pressed}) {
    // The id is moved out and the result assigned back, so no field is left in a moved-from state.
    look.*member = knownColorId(std::move(look.*member));
  }
  return look;
}

} // namespace tessel
