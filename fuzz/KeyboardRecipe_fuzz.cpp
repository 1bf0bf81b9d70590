// Ten arbitrary texts, well-formed UTF-8 or not, read as a keyboard recipe and applied to the
// standard settings. Nothing crashes; every scale read lies in the recipe's range with at most
// two decimals, every colour read is reset or the id of a body colour, and the applied closed
// layout's scales stay in the key scale range.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <optional>
#include <string>

#include "TesselCore/look/KeyLook.h"
#include "TesselCore/look/KeyboardRecipe.h"
#include "TesselCore/look/keyboard/KeyboardRecipeApply.h"

namespace {

using namespace tessel;

constexpr std::size_t maxTextLength = 64;

void check(bool holds) {
  if (!holds) {
    std::abort();
  }
}

void checkScale(const std::optional<double>& scale) {
  if (!scale) {
    return;
  }
  const auto [lowest, highest] = KeyboardRecipe::scaleRange;
  check(*scale >= lowest && *scale <= highest);
  const double percent = *scale * 100;
  check(std::abs(percent - std::round(percent)) < 1e-9);
}

void checkColor(const std::optional<RecipeColor>& color) {
  if (!color) {
    return;
  }
  if (const auto id = color->colorID()) {
    check(KeyLook::colorNamed(id).has_value());
  }
}

void checkLayoutScale(const std::optional<double>& scale) {
  if (scale) {
    const auto [lowest, highest] = PostureLayout::keyScaleRange;
    check(*scale >= lowest && *scale <= highest);
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  KeyboardRecipe::Raw raw;
  for (std::string* field : {&raw.side, &raw.width, &raw.height, &raw.twoHands, &raw.background,
                             &raw.key, &raw.enter, &raw.pressed, &raw.text, &raw.face}) {
    *field = input.ConsumeRandomLengthString(maxTextLength);
  }
  const KeyboardRecipe recipe(raw);
  checkScale(recipe.widthScale);
  checkScale(recipe.heightScale);
  for (const auto* color : {&recipe.background, &recipe.key, &recipe.enter, &recipe.pressed}) {
    checkColor(*color);
  }
  check(recipe.changes().size() <= 10);
  check(!recipe.name().empty());
  check(recipe.note().empty() == recipe.isEmpty());

  const TesselSettings result = applied(recipe, TesselSettings{});
  const PostureLayout closed = result.postureLayout(BuilderPosture::closed);
  checkLayoutScale(closed.keyScale);
  checkLayoutScale(closed.keyHeightScale);
  const KeyLook look = result.keyLook();
  for (const auto* id : {&look.background, &look.key, &look.enter, &look.pressed}) {
    check(!*id || KeyLook::colorNamed(*id).has_value());
  }
  return 0;
}
