/*
 * Turns a recipe into a changed copy of the settings, and that copy into a gallery design. The
 * closed layout, the open-portrait layout and the key look are each read out of the copy, edited
 * and stored back, while parts the recipe leaves absent keep their current values. The design is a
 * snapshot of that result in which only the layout may still be adjusted for two hands.
 */
#include "TesselCore/look/keyboard/KeyboardRecipeApply.h"

#include <utility>

#include "TesselCore/look/keyboard/DesignCatalogSettings.h"

namespace tessel {
namespace {

void applySide(RecipeSide side, PostureLayout& layout) {
  if (side == RecipeSide::center) {
    // The stored side stays underneath, so a left panel made full width still remembers left.
    layout.fullWidth = true;
    return;
  }
  layout.side = side == RecipeSide::left ? PanelSide::left : PanelSide::right;
  // Only an explicit true is turned to false; an absent flag stays absent, so an empty layout
  // moved left holds nothing but its side.
  if (layout.fullWidth == true) {
    layout.fullWidth = false;
  }
}

// The look's colour becomes the recipe's body colour, or none for reset; absent keeps it.
void applyColor(const std::optional<RecipeColor>& color, std::optional<std::string>& lookColor) {
  if (color) {
    lookColor = color->colorID();
  }
}

} // namespace

TesselSettings applied(const KeyboardRecipe& recipe, const TesselSettings& settings) {
  TesselSettings result = settings;

  PostureLayout closed = result.postureLayout(BuilderPosture::closed);
  if (recipe.side) {
    applySide(*recipe.side, closed);
  }
  if (recipe.widthScale) {
    closed.setWidthScale(PostureLayout::clampedScale(*recipe.widthScale));
  }
  if (recipe.heightScale) {
    closed.setHeightScale(PostureLayout::clampedScale(*recipe.heightScale));
  }
  result.setPostureLayout(closed, BuilderPosture::closed);

  if (recipe.twoHandsWhenOpen) {
    PostureLayout open = result.postureLayout(BuilderPosture::openPortrait);
    open.twoHands = *recipe.twoHandsWhenOpen;
    result.setPostureLayout(open, BuilderPosture::openPortrait);
  }

  const KeyLook current = result.keyLook();
  KeyLook look = current;
  applyColor(recipe.background, look.background);
  applyColor(recipe.key, look.key);
  applyColor(recipe.enter, look.enter);
  applyColor(recipe.pressed, look.pressed);
  if (recipe.text) {
    look.text = *recipe.text;
  }
  if (recipe.face) {
    look.face = *recipe.face;
  }
  if (look != current) {
    result.setKeyLook(look);
  }
  return result;
}

GalleryDesign design(const KeyboardRecipe& recipe, const TesselSettings& settings, std::string id) {
  GalleryDesign result = DesignCatalog::snapshot(applied(recipe, settings), std::move(id),
                                                 recipe.name(), recipe.note());
  // An absent choice equals neither true nor false, so the snapshot's layout then stays as it is.
  if (recipe.twoHandsWhenOpen == true) {
    result.layout = GalleryLayout{.twoHands = true};
  } else if (recipe.twoHandsWhenOpen == false) {
    result.layout.twoHands = false;
  }
  return result;
}

} // namespace tessel
