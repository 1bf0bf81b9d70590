/*
 * Holds the texts and palette ids of the draw styles in one constant table, and the gallery's
 * order in another. The free functions reach their row through rowOf(), which uses the enum value
 * as the index, so the rows must follow the declaration order of DrawStyle. Nothing is built at
 * run time, and the returned views and references stay valid for the whole program.
 */
#include "TesselCore/look/DrawStyle.h"

namespace tessel {
namespace {

// What the gallery and the builder say about a style, and its palettes.
struct DrawStyleRow {
  std::string_view name;
  std::string_view note;
  // The first id doubles as the style's signature, so reordering a family changes more than the
  // order of designs.
  std::array<std::string_view, 4> family;
  // Chosen independently of the family: fill shows cafe, which is not among its four.
  std::array<std::string_view, 3> samples;
};

// One row per style, in declaration order.
constexpr std::array<DrawStyleRow, 12> drawStyleRows = {{
    {"塗り",
     "面を塗って、下に少し影",
     {"obake", "tsukimi", "mori", "caramel"},
     {"cafe", "obake", "aoMomo"}},
    {"縁だけ",
     "面を塗らず、色の線でキーを囲む",
     {"yugure", "fuji", "sumire", "hoshizora"},
     {"fuji", "matcha", "yoichi"}},
    {"ガラス",
     "配色の色を混ぜた地の上に、透けるキー",
     {"sakura", "ichigoMilk", "cafeRose", "sumire"},
     {"sakura", "lemon", "yugure"}},
    {"すりガラス",
     "配色の色がにじむ地に、乳白色のくもったキー",
     {"aoMidori", "yukiakari", "aoMomo", "nami"},
     {"fuji", "aoMidori", "sakura"}},
    {"にじみ",
     "地だけが配色のグラデーション。キーは平らな面",
     {"lemon", "niwa", "cafe", "tsukimi"},
     {"lemon", "niwa", "yugure"}},
    {"字だけ",
     "キーの形を出さず、字の色で分ける",
     {"hoshizora", "mori", "matcha", "yoichi"},
     {"cafeRose", "hoshizora", "mori"}},
    {"やわらか",
     "地と同じ色のキーを、光と影だけで浮かせる",
     {"asatsuyu", "matcha", "aoMidori", "ame"},
     {"asatsuyu", "sumire", "lemon"}},
    {"光る縁",
     "暗い地で、縁だけが配色の色で光る",
     {"yoichi", "hoshizora", "yugure", "nami"},
     {"yoichi", "sakura", "aoMidori"}},
    {"凹み",
     "板に彫ったくぼみに、キーが沈む",
     {"caramel", "mocha", "cafe", "uma"},
     {"cafe", "sumire", "lemon"}},
    {"紙",
     "つやのない紙の面に、細い線と明朝の字",
     {"uma", "ame", "sakura", "cafeRose"},
     {"uma", "sakura", "niwa"}},
    {"浮かぶ",
     "線も縁もなく、大きくやわらかい影だけで浮かせる",
     {"aoMomo", "yukiakari", "asatsuyu", "sakura"},
     {"asatsuyu", "aoMomo", "caramel"}},
    {"キーキャップ",
     "上の面の下に側面が見える、本物のキーのような厚み",
     {"ichigoMilk", "nami", "caramel", "obake"},
     {"cafe", "ichigoMilk", "nami"}},
}};

// The compiler does not notice a missing entry: the array would be filled up with value zero,
// which is fill, and show that style twice.
constexpr std::array<DrawStyle, 12> galleryOrder = {
    DrawStyle::fill,    DrawStyle::glow,   DrawStyle::glass, DrawStyle::frost,
    DrawStyle::letters, DrawStyle::keycap, DrawStyle::blend, DrawStyle::soft,
    DrawStyle::edge,    DrawStyle::inset,  DrawStyle::paper, DrawStyle::float_,
};

// The style's row; a value cast from outside the cases gets the first row.
const DrawStyleRow& rowOf(DrawStyle style) {
  // A negative value becomes a very large unsigned one, so the single comparison below catches
  // both ends. A cast 12, for example, is not below 12 and gives row 0.
  const auto index = static_cast<std::size_t>(style);
  return drawStyleRows[index < drawStyleRows.size() ? index : 0];
}

} // namespace

std::string_view name(DrawStyle style) {
  return rowOf(style).name;
}

std::string_view note(DrawStyle style) {
  return rowOf(style).note;
}

const std::array<std::string_view, 4>& family(DrawStyle style) {
  return rowOf(style).family;
}

// For glow, the eighth row, this is "yoichi".
std::string_view signaturePalette(DrawStyle style) {
  return rowOf(style).family.front();
}

const std::array<std::string_view, 3>& samplePalettes(DrawStyle style) {
  return rowOf(style).samples;
}

const std::array<DrawStyle, 12>& drawStyleGalleryOrder() {
  return galleryOrder;
}

} // namespace tessel
