/*
 * Picks the design that stands for a category by comparing ids with canonicallyEqual, and rules
 * out an empty list before front() is called.
 */
#include "TesselCore/look/GalleryCategory.h"

#include <algorithm>

#include "TesselCore/base/Canonical.h"

namespace tessel {

std::optional<GalleryDesign> GalleryCategory::signature() const {
  const auto found = std::ranges::find_if(designs, [&](const GalleryDesign& design) {
    return canonicallyEqual(design.id, signatureID);
  });
  if (found != designs.end()) {
    return *found;
  }
  if (designs.empty()) {
    return std::nullopt;
  }
  return designs.front();
}

} // namespace tessel
