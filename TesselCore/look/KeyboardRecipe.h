#pragma once
// Keyboard recipes: a few requested changes to the keyboard's layout and look, read from ten
// short texts (one per setting, made by the host app from a free description) against a fixed
// vocabulary, and the list of those changes in Japanese for display. Applying a recipe to the
// settings and packaging it as a gallery design take a whole settings record, so they live one
// level up, in look/keyboard/KeyboardRecipeApply.h. Nothing here is stored.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "TesselCore/base/RawEnum.h"
#include "TesselCore/look/BodyColor.h"
#include "TesselCore/look/KeyFace.h"
#include "TesselCore/look/KeyTextColor.h"
#include "TesselCore/look/LookRGB.h"

namespace tessel {

// Which side the one-hand keyboard sits on, or full width (center).
enum class RecipeSide { right, left, center };

template <>
inline constexpr auto rawCases<RecipeSide> = rawTable<RecipeSide>({
    {RecipeSide::right, "right"},
    {RecipeSide::left, "left"},
    {RecipeSide::center, "center"},
});

// A requested colour: a body colour of KeyLook::colors() by id, or back to the automatic colour.
struct RecipeColor {
  struct Color {
    std::string id;
    bool operator==(const Color&) const = default;
  };
  struct Reset {
    bool operator==(const Reset&) const = default;
  };

  std::variant<Color, Reset> value;

  static RecipeColor color(std::string id) { return {Color{std::move(id)}}; }
  static RecipeColor reset() { return {Reset{}}; }
  // The body colour id; absent for reset.
  std::optional<std::string> colorID() const;

  bool operator==(const RecipeColor&) const = default;
};

struct KeyboardRecipe {
  // The ten texts as the host app hands them over; "keep", like any text outside a field's
  // vocabulary, leaves that setting unchanged.
  struct Raw {
    static constexpr std::string_view keep = "keep";

    std::string side{keep};
    std::string width{keep};
    std::string height{keep};
    std::string twoHands{keep};
    std::string background{keep};
    std::string key{keep};
    std::string enter{keep};
    std::string pressed{keep};
    std::string text{keep};
    std::string face{keep};

    bool operator==(const Raw&) const = default;
  };

  // One line of the change list.
  struct Change {
    std::string label;
    std::string value;
    bool operator==(const Change&) const = default;
  };

  // The closed range of key scales a recipe may ask for.
  static constexpr std::pair<double, double> scaleRange{0.75, 1.25};
  // A scale text without "%" above this is read as a percentage.
  static constexpr double bareNumberPercentAbove = 5;
  // The title of a recipe that changes nothing.
  static constexpr std::string_view untitledName = "声で作ったキーボード";

  // Each absent field changes nothing.
  std::optional<RecipeSide> side;
  std::optional<double> widthScale;      // key width scale, within scaleRange, two decimals
  std::optional<double> heightScale;     // key height scale, likewise
  std::optional<bool> twoHandsWhenOpen;  // two-hands typing on the open foldable (portrait)
  std::optional<RecipeColor> background; // surroundings
  std::optional<RecipeColor> key;        // character keys
  std::optional<RecipeColor> enter;      // return key
  std::optional<RecipeColor> pressed;    // keys while pressed
  std::optional<KeyTextColor> text;
  std::optional<KeyFace> face;

  // Every field absent.
  KeyboardRecipe() = default;
  // Reads the texts, each trimmed of white space and newlines and lowercased; a text outside its
  // field's vocabulary, not a number, out of range or an unreadable colour leaves that field
  // absent. Never fails.
  explicit KeyboardRecipe(const Raw& raw);

  // All ten fields absent.
  bool isEmpty() const;

  // The body colour of KeyLook::colors() nearest to the colour in CIE L*a*b* (D65), with
  // lightness differences counting half; on a tie the earlier row.
  static BodyColor nearestColor(const LookRGB& target);

  // One line per present field, in field order.
  std::vector<Change> changes() const;
  // The values of the first two changes joined by "・"; untitledName without changes.
  std::string name() const;
  // Every change as its label, a space and its value, joined by "、"; empty without changes.
  std::string note() const;
  // The Japanese display name of a typeface.
  static std::string_view faceName(KeyFace face);

  bool operator==(const KeyboardRecipe&) const = default;
};

} // namespace tessel
