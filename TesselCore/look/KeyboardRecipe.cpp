/*
 * Turns ten short texts into optional keyboard changes and words those changes in Japanese. The
 * constructor cleans each text and hands it to a reader for its kind, which answers with a value
 * or with nothing, and nothing means the setting stays as it is. Colours end up as rows of the
 * KeyLook table: matched by id or name, or, for a hex text, by the smallest Lab distance.
 * changes() turns the present fields into lines in a fixed order, and name() and note() are both
 * built from that list.
 */
#include "TesselCore/look/KeyboardRecipe.h"

#include <algorithm>
#include <cmath>

#include "TesselCore/base/CaseMapping.h"
#include "TesselCore/base/DecimalNumber.h"
#include "TesselCore/base/Rounding.h"
#include "TesselCore/base/Scalars.h"
#include "TesselCore/look/KeyLook.h"
#include "TesselCore/look/ThemeColor.h"

namespace tessel {
namespace {

constexpr std::string_view percentSign = "%";
constexpr double percent = 100;

// Texts that ask for the automatic colour.
constexpr std::array<std::string_view, 6> resetWords = {"standard", "auto", "follow",
                                                        "default",  "標準", "自動"};
// The words are compared with text that is already lowercased, so an entry with a capital letter
// could never match.
constexpr std::array<std::string_view, 3> yesWords = {"on", "true", "yes"};
constexpr std::array<std::string_view, 3> noWords = {"off", "false", "no"};

// CIE L*a*b* with the D65 white point, from sRGB components.
constexpr double linearKnee = 0.04045; // the sRGB standard's, not WCAG's 0.03928
constexpr double linearSlope = 12.92;
constexpr double gammaOffset = 0.055;
constexpr double gammaExponent = 2.4;
// White has Y = 1, so lab() divides just X and Z by the white point.
constexpr double whiteX = 0.95047;
constexpr double whiteZ = 1.08883;
constexpr double labEpsilon = 0.008856;
constexpr double labSlope = 7.787;
constexpr double labOffset = 16.0 / 116.0;
// Lightness differences count half in the distance between two colours.
constexpr double lightnessWeight = 0.5;

struct Lab {
  double l = 0;
  double a = 0;
  double b = 0;
};

// Undoes the sRGB transfer curve so that the components can be mixed linearly. Values up to the
// knee lie on a straight line; above it the power curve applies, for example 0.5 becomes about
// 0.214.
double linearised(double component) {
  if (component <= linearKnee) {
    return component / linearSlope;
  }
  return std::pow((component + gammaOffset) / (1 + gammaOffset), gammaExponent);
}

// The cube root is infinitely steep at zero, so small values use a straight line that meets it at
// about 0.2069. Zero gives 16/116, which makes the lightness of black exactly 0 in lab().
double labCurve(double value) {
  return value > labEpsilon ? std::cbrt(value) : labSlope * value + labOffset;
}

// Goes from linear components to XYZ relative to white, then to L, a and b. White comes out at L =
// 100 with a and b within about 0.01 of zero; a grey of 0.5 has L of about 53.4.
Lab lab(const LookRGB& color) {
  const double r = linearised(color.r);
  const double g = linearised(color.g);
  const double b = linearised(color.b);
  const double x = labCurve((0.4124 * r + 0.3576 * g + 0.1805 * b) / whiteX);
  const double y = labCurve(0.2126 * r + 0.7152 * g + 0.0722 * b);
  const double z = labCurve((0.0193 * r + 0.1192 * g + 0.9505 * b) / whiteZ);
  return {116 * y - 16, 500 * (x - y), 200 * (y - z)};
}

double distance(const Lab& one, const Lab& other) {
  // The weight is applied before squaring. A colour 20 lighter with equal a and b is 10 away, and
  // so beats one of the same lightness whose a differs by 12.
  const double lightness = (one.l - other.l) * lightnessWeight;
  const double a = one.a - other.a;
  const double b = one.b - other.b;
  return std::sqrt(lightness * lightness + a * a + b * b);
}

template <std::size_t N>
bool isOneOf(std::string_view text, const std::array<std::string_view, N>& words) {
  return std::find(words.begin(), words.end(), text) != words.end();
}

// The text as every field is compared: trimmed at both ends and lowercased.
std::string cleaned(std::string_view text) {
  return lowercased(trimmedWhitespaceAndNewlines(text));
}

std::optional<double> readScale(std::string_view text) {
  const bool percentGiven = text.ends_with(percentSign);
  if (percentGiven) {
    text.remove_suffix(percentSign.size());
  }
  const auto number = parseDecimalNumber(text);
  if (!number) {
    return std::nullopt;
  }
  // "85%" gives 0.85, "110" gives 1.1 and "1.1" stays 1.1. A bare "5" is not above the limit, so
  // it stays 5 and the range check rejects it.
  const double scale = percentGiven || *number > KeyboardRecipe::bareNumberPercentAbove
                           ? *number / percent
                           : *number;
  // Not-a-number fails both comparisons and infinities fall outside, so only a finite scale in
  // range is rounded.
  const auto [lowest, highest] = KeyboardRecipe::scaleRange;
  if (!(scale >= lowest && scale <= highest)) {
    return std::nullopt;
  }
  // The range is checked before rounding, so 0.748 is refused although it would round to 0.75.
  // Both bounds have two decimals, so rounding cannot carry an accepted scale outside them.
  return std::round(scale * percent) / percent;
}

// Unknown words give no value instead of false, which keeps an explicit "off" apart from a setting
// left alone.
std::optional<bool> readBoolean(std::string_view text) {
  if (isOneOf(text, yesWords)) {
    return true;
  }
  if (isOneOf(text, noWords)) {
    return false;
  }
  return std::nullopt;
}

// The body colours' ids and names in lower case, in table order.
struct LoweredColor {
  std::string id;
  std::string name;
};
const std::vector<LoweredColor>& loweredColors() {
  // Built once, on first use, and kept for the life of the program. It has one row per body colour
  // in the same order, which lets readColor use one index for both tables.
  static const std::vector<LoweredColor> table = [] {
    std::vector<LoweredColor> lowered;
    for (const auto& color : KeyLook::colors()) {
      lowered.push_back({lowercased(color.id), lowercased(color.name)});
    }
    return lowered;
  }();
  return table;
}

std::optional<RecipeColor> readColor(std::string_view text) {
  // The reset words come first, so they win over a body colour with the same id or name.
  if (isOneOf(text, resetWords)) {
    return RecipeColor::reset();
  }
  const auto& colors = KeyLook::colors();
  const auto& lowered = loweredColors();
  for (std::size_t row = 0; row < colors.size() && row < lowered.size(); ++row) {
    if (lowered[row].id == text || lowered[row].name == text) {
      // The id is taken from the original table, not the lowercased copy, because later lookups go
      // by the id as KeyLook spells it.
      return RecipeColor::color(colors[row].id);
    }
  }
  if (text.starts_with('#')) {
    // A hex colour is not kept as given but replaced by the nearest body colour, so recipes read
    // from text hold only ids from the table. An unreadable hex text leaves the setting unchanged.
    if (const auto color = ThemeColor::fromHex(text)) {
      return RecipeColor::color(KeyboardRecipe::nearestColor(color->rgb).id);
    }
  }
  return std::nullopt;
}

std::optional<KeyFace> readFace(std::string_view text) {
  for (const KeyFace face : allCases<KeyFace>()) {
    // The raw name is lowercased too, since the text already is and a name with a capital letter
    // would otherwise never match.
    if (lowercased(toRaw(face)) == text) {
      return face;
    }
  }
  return std::nullopt;
}

std::string percentText(double scale) {
  // roundedInt64 reads not-a-number as 0 and holds huge values to the 64-bit range.
  return std::to_string(roundedInt64(scale * percent)) + std::string(percentSign);
}

std::string_view sideName(RecipeSide side) {
  switch (side) {
  case RecipeSide::left:
    return "左";
  case RecipeSide::center:
    return "まん中";
  case RecipeSide::right:
    // The remaining case leaves the switch for the final return, so the function also has a result
    // for a value outside the enumerators.
    break;
  }
  return "右";
}

std::string_view textColorName(KeyTextColor color) {
  switch (color) {
  case KeyTextColor::white:
    return "白";
  case KeyTextColor::black:
    return "黒";
  case KeyTextColor::auto_:
    break;
  }
  return "自動";
}

// The name of the body colour the recipe colour names; the fallback for reset and unknown ids.
std::string colorName(const RecipeColor& color, std::string_view fallback) {
  if (const auto row = KeyLook::colorNamed(color.colorID())) {
    return row->name;
  }
  return std::string(fallback);
}

template <class Separator, class Part>
std::string joined(const std::vector<KeyboardRecipe::Change>& changes, std::size_t limit,
                   Separator separator, Part part) {
  std::string text;
  // The separator goes in front of each item but the first, so there is none at the end. A limit
  // of npos takes the whole list.
  for (std::size_t index = 0; index < changes.size() && index < limit; ++index) {
    if (index > 0) {
      text += separator;
    }
    text += part(changes[index]);
  }
  return text;
}

} // namespace

std::optional<std::string> RecipeColor::colorID() const {
  if (const auto* picked = std::get_if<Color>(&value)) {
    return picked->id;
  }
  return std::nullopt;
}

// The fields are read independently, so one unreadable text does not affect the others. The
// cleaned strings are temporaries that end with their own statement; the readers return values and
// keep no view into them.
KeyboardRecipe::KeyboardRecipe(const Raw& raw) {
  side = fromRaw<RecipeSide>(cleaned(raw.side));
  widthScale = readScale(cleaned(raw.width));
  heightScale = readScale(cleaned(raw.height));
  twoHandsWhenOpen = readBoolean(cleaned(raw.twoHands));
  background = readColor(cleaned(raw.background));
  key = readColor(cleaned(raw.key));
  enter = readColor(cleaned(raw.enter));
  pressed = readColor(cleaned(raw.pressed));
  text = fromRaw<KeyTextColor>(cleaned(raw.text));
  face = readFace(cleaned(raw.face));
}

bool KeyboardRecipe::isEmpty() const {
  // Compares presence, not effect: a width of "100%" is a present 1.0, so such a recipe is not
  // empty.
  return *this == KeyboardRecipe{};
}

BodyColor KeyboardRecipe::nearestColor(const LookRGB& target) {
  const auto& colors = KeyLook::colors();
  const Lab wanted = lab(target);
  std::size_t best = 0;
  // Row 0 is the starting best, so the table must have at least one row.
  double bestDistance = distance(wanted, lab(colors[0].rgb));
  for (std::size_t row = 1; row < colors.size(); ++row) {
    const double rowDistance = distance(wanted, lab(colors[row].rgb));
    // The strict comparison keeps the earlier row on a tie, so the order of the colour table
    // decides between equally near colours.
    if (bestDistance > rowDistance) {
      best = row;
      bestDistance = rowDistance;
    }
  }
  return colors[best];
}

// The order of the blocks matters beyond display, since name() makes the title from the first two
// lines.
std::vector<KeyboardRecipe::Change> KeyboardRecipe::changes() const {
  std::vector<Change> lines;
  if (side) {
    lines.push_back({"寄せる側", std::string(sideName(*side))});
  }
  if (widthScale) {
    lines.push_back({"幅", percentText(*widthScale)});
  }
  if (heightScale) {
    lines.push_back({"高さ", percentText(*heightScale)});
  }
  // Tests whether the setting was given, not whether it is on; a requested false still gets a
  // line, with "オフ".
  if (twoHandsWhenOpen) {
    lines.push_back({"開いたときの両手打ち", *twoHandsWhenOpen ? "オン" : "オフ"});
  }
  if (background) {
    lines.push_back({"まわりの色", colorName(*background, "標準")});
  }
  if (key) {
    lines.push_back({"ボタンの色", colorName(*key, "自動")});
  }
  if (enter) {
    // The fallback wording differs by field because a reset does: the return key goes back to
    // matching the other keys, not to a colour of its own.
    lines.push_back({"改行キーの色", colorName(*enter, "ボタンと同じ")});
  }
  if (pressed) {
    lines.push_back({"押したときの色", colorName(*pressed, "自動")});
  }
  if (text) {
    lines.push_back({"文字の色", std::string(textColorName(*text))});
  }
  if (face) {
    lines.push_back({"文字の形", std::string(faceName(*face))});
  }
  return lines;
}

std::string KeyboardRecipe::name() const {
  constexpr std::size_t titleChanges = 2;
  const auto lines = changes();
  if (lines.empty()) {
    return std::string(untitledName);
  }
  // Left side, 90% width and a face give "左・90%"; the third change is dropped from the title but
  // still appears in note().
  return joined(lines, titleChanges, "・", [](const Change& line) { return line.value; });
}

std::string KeyboardRecipe::note() const {
  return joined(changes(), std::string::npos, "、",
                [](const Change& line) { return line.label + " " + line.value; });
}

// The views point to string literals, so callers may keep them.
std::string_view KeyboardRecipe::faceName(KeyFace face) {
  switch (face) {
  case KeyFace::kakuGothic:
    return "角ゴシック";
  case KeyFace::maruGothic:
    return "丸ゴシック";
  case KeyFace::mincho:
    return "明朝";
  case KeyFace::heavy:
    return "太字";
  case KeyFace::simple:
    return "字なし";
  case KeyFace::standard:
    break;
  }
  return "標準";
}

} // namespace tessel
