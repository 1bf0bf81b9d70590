/*
 * Turns a settings record into gallery designs. The theme, the look and the closed posture's
 * layout are gathered into one design, which mine puts ahead of the saved designs. Both categories
 * and design then place that category after the fixed ones. The user's part is built by value from
 * the record, so it does not follow later changes to the settings.
 */
#include "TesselCore/look/keyboard/DesignCatalogSettings.h"

#include "TesselCore/base/Canonical.h"

namespace tessel::DesignCatalog {
namespace {

constexpr std::string_view mineName = "マイキーボード";
constexpr std::string_view currentName = "いまのキーボード";
constexpr std::string_view currentNote = "いま使っている見た目と形";

} // namespace

GalleryDesign snapshot(const TesselSettings& settings, std::string id, std::string name,
                       std::string note) {
  const PostureLayout closed = settings.postureLayout(BuilderPosture::closed);
  return GalleryDesign{.id = std::move(id),
                       .name = std::move(name),
                       .note = std::move(note),
                       .category = std::string(GalleryCategory::mineID),
                       .theme = settings.keyTheme().value_or(KeyTheme{}),
                       .layout = {.side = closed.side,
                                  .keyScale = closed.keyScale,
                                  .keyHeightScale = closed.keyHeightScale,
                                  .sideContent = closed.sideContent,
                                  .fullAlphabet = closed.fullAlphabet,
                                  .fullWidth = closed.fullWidth},
                       .look = settings.look.value_or(KeyLook::standard())};
}

GalleryCategory mine(const TesselSettings& settings) {
  GalleryCategory category{.id = std::string(GalleryCategory::mineID),
                           .name = std::string(mineName),
                           .signatureID = std::string(currentID)};
  // An absent list of saved designs counts like an empty one: the category then holds just the
  // current keyboard.
  const std::size_t savedCount = settings.myDesigns ? settings.myDesigns->size() : 0;
  category.designs.reserve(1 + savedCount);
  // The current keyboard is stored under currentID, the same id as signatureID above, so the
  // category's signature design can be found among its designs.
  category.designs.push_back(snapshot(settings, std::string(currentID), std::string(currentName),
                                      std::string(currentNote)));
  if (settings.myDesigns) {
    category.designs.insert(category.designs.end(), settings.myDesigns->begin(),
                            settings.myDesigns->end());
  }
  return category;
}

Categories categories(const TesselSettings& settings) {
  return Categories{.fixed = fixed(), .mine = mine(settings)};
}

std::optional<GalleryDesign> design(std::string_view id, const TesselSettings& settings) {
  // The fixed categories come first in categories(), so they are searched before the user's
  // category is built.
  const auto matches = [&](const GalleryDesign& candidate) {
    return canonicallyEqual(candidate.id, id);
  };
  for (const GalleryCategory& category : fixed()) {
    for (const GalleryDesign& candidate : category.designs) {
      if (matches(candidate)) {
        return candidate;
      }
    }
  }
  // The loop binds to a member of the returned category, which keeps that temporary alive until
  // the loop ends. The match has to be returned by value, because the category is destroyed on
  // return.
  for (const GalleryDesign& candidate : mine(settings).designs) {
    if (matches(candidate)) {
      return candidate;
    }
  }
  return std::nullopt;
}

} // namespace tessel::DesignCatalog
