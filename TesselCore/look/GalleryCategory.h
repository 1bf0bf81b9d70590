#pragma once
// A titled list of gallery designs for display: one per draw style, and the user's own. Never
// stored.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TesselCore/look/GalleryDesign.h"

namespace tessel {

struct GalleryCategory {
  std::string id;
  std::string name;                   // Japanese display name
  std::string signatureID;            // id of the design that represents the category
  std::vector<GalleryDesign> designs; // in display order

  // The id of the user's own category, and the category of every saved design.
  static constexpr std::string_view mineID = "mine";

  // The first design whose id is signatureID; else the first design; absent without designs.
  std::optional<GalleryDesign> signature() const;

  bool operator==(const GalleryCategory&) const = default;
};

} // namespace tessel
