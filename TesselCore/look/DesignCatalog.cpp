/*
 * Builds the gallery's designs from two sources: hand-written rows with their own themes, and
 * every draw style combined with every palette. The hand-made lists and the generated categories
 * are function-local statics, filled on the first call and handed out by reference afterwards. For
 * the generated part, fixed() walks the gallery order and calls category(), which sorts the
 * palettes and turns each into a design through design() and id(). A generated theme stores only
 * the palette id and the draw style, so no colours are copied into it.
 */
#include "TesselCore/look/DesignCatalog.h"

#include <algorithm>

#include "TesselCore/base/RawEnum.h"

namespace tessel::DesignCatalog {
namespace {

// Shared by both lists, because simple() also holds rows of the classic category; the category of
// a row is set by this argument, not by the list it stands in.
constexpr std::string_view simpleCategory = "simple";
constexpr std::string_view classicCategory = "classic";

// Layout and look are not set here and keep their defaults, so a hand-made design changes the
// theme alone. The theme is taken by value and moved on, which spares a second copy of its
// strings.
GalleryDesign handMade(std::string_view designID, std::string_view name, std::string_view note,
                       std::string_view category, KeyTheme theme) {
  return GalleryDesign{.id = std::string(designID),
                       .name = std::string(name),
                       .note = std::string(note),
                       .category = std::string(category),
                       .theme = std::move(theme)};
}

// Fixes the category so that no row of classic() can be given another one by mistake.
GalleryDesign classicRow(std::string_view designID, std::string_view name, std::string_view note,
                         KeyTheme theme) {
  return handMade(designID, name, note, classicCategory, std::move(theme));
}

} // namespace

// The order is part of the contract: the row with standardID must stay first. Theme members that a
// row leaves out keep KeyTheme's defaults; the black rows, for instance, give a plate but no key
// or text colour. Designated initialisers must follow the declaration order of KeyTheme, or the
// row does not compile.
const std::vector<GalleryDesign>& simple() {
  static const std::vector<GalleryDesign> designs = {
      handMade("simple.standard", "標準",
               "Pennard のはじめの見た目。iPhone の表示に合わせて明るく・暗く", simpleCategory,
               {.style = KeyStyle::standard, .face = KeyFace::standard}),
      handMade("classic.white.plain", "白", "白いキーと黒い改行だけ", classicCategory,
               {.style = KeyStyle::minimalWhite,
                .plate = "#F7F7F5",
                .key = "#FFFFFF",
                .enter = "#141414",
                .text = "#141414",
                .enterText = "#FFFFFF"}),
      handMade("classic.white.lines", "線だけ", "キーの面を塗らず、間に細い線", classicCategory,
               {.style = KeyStyle::minimalWhite, .shape = KeyShape::lines, .plate = "#FAFAF8"}),
      handMade("classic.white.letters", "字だけ", "キーの形を出さず、字だけ。改行はオレンジ",
               classicCategory,
               {.style = KeyStyle::minimalWhite,
                .shape = KeyShape::letters,
                .plate = "#FFFFFF",
                .enterText = "#F77E39"}),
      handMade("simple.black.plain", "黒", "黒いキーと白い改行だけ", simpleCategory,
               {.style = KeyStyle::minimalWhite, .plate = "#141414"}),
      handMade("simple.black.lines", "黒の線だけ", "黒い地に、キーの間の細い線", simpleCategory,
               {.style = KeyStyle::minimalWhite, .shape = KeyShape::lines, .plate = "#141414"}),
      handMade("simple.black.letters", "黒の字だけ", "黒い地に字だけ。改行はオレンジ",
               simpleCategory,
               {.style = KeyStyle::minimalWhite, .shape = KeyShape::letters, .plate = "#141414"}),
  };
  return designs;
}

// Initialised once even when several threads make the first call, as the language guarantees for
// local statics. References to the list stay valid until the program's statics are destroyed.
const std::vector<GalleryDesign>& classic() {
  static const std::vector<GalleryDesign> designs = {
      classicRow("classic.white.whiteblack", "白と黒", "白いキーに黒い改行、角ゴシック",
                 {.style = KeyStyle::minimalWhite,
                  .plate = "#F7F7F7",
                  .key = "#FAFAFA",
                  .function = "#ECECEC",
                  .enter = "#131313",
                  .text = "#131313",
                  .enterText = "#FFFFFF",
                  .face = KeyFace::kakuGothic}),
      classicRow("classic.cool.glass", "透けるキー", "白を 16% 重ねたキー。縁の上だけ明るい",
                 {.style = KeyStyle::glass, .plate = "#FF5A1F"}),
      classicRow("classic.cool.porcelain", "陶器", "クリーム色の板に、クリーム色のキー",
                 {.style = KeyStyle::porcelain, .plate = "#16868A"}),
      classicRow("classic.cool.charcoal", "炭", "つやのある黒い板と、白い改行",
                 {.style = KeyStyle::charcoal, .plate = "#E0185C"}),
      classicRow("classic.cool.smoke", "黒いガラス", "鮮やかな地に、黒く透けるキー",
                 {.style = KeyStyle::smoke, .plate = "#1740FF"}),
      classicRow("classic.cool.slab", "すりガラスの板", "キーを 1 枚の板にして、細い線で区切る",
                 {.style = KeyStyle::slab, .plate = "#7C1450"}),
      classicRow("classic.cool.breath", "息をする改行", "改行のまわりの光だけが、ゆっくり強まる",
                 {.style = KeyStyle::glowReturn, .plate = "#2F6B4F"}),
      classicRow("classic.neon.cyan", "縁が光る", "暗い地に、水色に光る縁",
                 {.style = KeyStyle::neonEdge, .plate = "#0B0D12", .accent = "#7CF6FF"}),
      classicRow("classic.neon.pink", "ピンクのネオン", "紫がかった地に、ピンクの縁",
                 {.style = KeyStyle::neonEdge, .plate = "#120A1C", .accent = "#FF6AD5"}),
      classicRow("classic.neon.orange", "オレンジの管", "暗い地に、オレンジの縁",
                 {.style = KeyStyle::neonEdge, .plate = "#0D0A14", .accent = "#FF8A3D"}),
      classicRow("classic.neon.green", "緑の光", "深い緑の地に、緑の縁",
                 {.style = KeyStyle::neonEdge, .plate = "#0E1A14", .accent = "#3DFFA0"}),
      classicRow("classic.soft.sakura", "さくら", "ピンクの地に、淡いピンクのキー",
                 {.style = KeyStyle::glass,
                  .plate = "#F3B3DD",
                  .key = "#FCE7E6",
                  .enter = "#4D1821",
                  .face = KeyFace::maruGothic}),
      classicRow("classic.soft.lavender", "ラベンダー", "ラベンダーの地に白いキー、青い改行",
                 {.style = KeyStyle::glass,
                  .plate = "#E8D8F2",
                  .key = "#FFFFFF",
                  .enter = "#A1B3F7",
                  .face = KeyFace::maruGothic}),
      classicRow(
          "classic.soft.milktea", "ミルクティー", "ミルクティー色の地に白いキー、セージの改行",
          {.style = KeyStyle::glass, .plate = "#FAF3E5", .key = "#FFFFFF", .enter = "#B9C69C"}),
      classicRow("classic.soft.porcelainpink", "陶器のピンク", "ピンクの地に、陶器の板",
                 {.style = KeyStyle::porcelain, .plate = "#E77FA3"}),
  };
  return designs;
}

// Both the designs and a category's signatureID get their text here, which is what lets the
// signature be matched to a design by id. For glow and the palette yoichi the result is
// "glow-yoichi".
std::string id(DrawStyle style, const Palette& palette) {
  std::string text(toRaw(style));
  text += '-';
  text += palette.id;
  return text;
}

// The category text is the style's raw text, the same value category() uses as its own id, so a
// design leads back to its category.
GalleryDesign design(DrawStyle style, const Palette& palette) {
  return GalleryDesign{.id = id(style, palette),
                       .name = palette.name,
                       .note = std::string(note(style)),
                       .category = std::string(toRaw(style)),
                       .theme = KeyTheme{.palette = palette.id, .draw = style}};
}

// Works in three steps: resolve the signature, collect the palettes with the family first, then
// build one design per collected palette. Family ids missing from the catalogue are left out
// without an error.
GalleryCategory category(DrawStyle style) {
  const auto& familyIDs = family(style);
  // Held by reference because the pointers collected below point into this list; a local copy
  // would cost a copy of every palette.
  const auto& palettes = Palette::all();
  // Gives the end iterator for an unknown id, so callers must compare with end() before
  // dereferencing.
  const auto paletteWithID = [&](std::string_view paletteID) {
    return std::ranges::find(palettes, paletteID, &Palette::id);
  };

  // Looked up separately from the family loop: if the first id is unknown, the signature becomes
  // the fallback palette and not the second family member.
  const auto signatureFound = paletteWithID(familyIDs.front());
  const Palette& signature =
      signatureFound == palettes.end() ? Palette::fallback() : *signatureFound;

  // Pointers let the palettes be reordered without copying them.
  std::vector<const Palette*> ordered;
  // Repeated ids are not filtered here, so the ids of a family must differ or a design would
  // appear twice.
  for (const std::string_view paletteID : familyIDs) {
    if (const auto found = paletteWithID(paletteID); found != palettes.end()) {
      ordered.push_back(&*found);
    }
  }
  // A copy taken before the rest is appended, so the next loop tests against the family alone and
  // not against a list that grows as it runs.
  const std::vector<const Palette*> familyPalettes = ordered;
  for (const Palette& palette : palettes) {
    // The projection works on pointers too, since a member pointer is invoked through them.
    // Skipping the family here keeps its palettes from being listed a second time.
    if (std::ranges::find(familyPalettes, palette.id, &Palette::id) == familyPalettes.end()) {
      ordered.push_back(&palette);
    }
  }

  // Only the signature's id is stored, not the design itself; it names a design of this category
  // as long as the signature palette is in the catalogue.
  GalleryCategory result{.id = std::string(toRaw(style)),
                         .name = std::string(name(style)),
                         .signatureID = id(style, signature)};
  result.designs.reserve(ordered.size());
  for (const Palette* palette : ordered) {
    result.designs.push_back(design(style, *palette));
  }
  return result;
}

// The lambda lets the whole list be built inside the static's initialiser, so no caller can see it
// half filled. Later calls return the same objects.
const std::vector<GalleryCategory>& fixed() {
  static const std::vector<GalleryCategory> categories = [] {
    std::vector<GalleryCategory> built;
    for (const DrawStyle style : drawStyleGalleryOrder()) {
      built.push_back(category(style));
    }
    return built;
  }();
  return categories;
}

} // namespace tessel::DesignCatalog
