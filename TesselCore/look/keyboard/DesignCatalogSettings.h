#pragma once
// The parts of the design catalogue made from a settings record: the current keyboard as a
// design, the user's category, all thirteen categories and the lookup by id. Each is computed
// afresh on every call, sharing the fixed lists of look/DesignCatalog.h rather than copying them.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "TesselCore/look/DesignCatalog.h"
#include "TesselCore/look/GalleryCategory.h"
#include "TesselCore/look/GalleryDesign.h"
#include "TesselCore/settings/TesselSettings.h"

namespace tessel::DesignCatalog {

// The thirteen categories of the gallery: the twelve fixed ones, which are the same for every
// settings record and so are shared with fixed(), built once and kept for the life of the
// program (copying their 288 designs cost more than everything else), then the user's, made
// for the settings asked for.
struct Categories {
  std::span<const GalleryCategory> fixed;
  GalleryCategory mine;

  // 13: the fixed ones and the user's.
  std::size_t size() const { return fixed.size() + 1; }
  // The fixed categories in order, then the user's; any index past the fixed ones gives the
  // user's.
  const GalleryCategory& operator[](std::size_t index) const {
    return index < fixed.size() ? fixed[index] : mine;
  }
};

// The current keyboard as a design of the user's category: the effective key theme (the plain
// standard theme when there is none), the stored look (the standard look when none, so never
// absent) and the closed posture's layout without its two-hands choice, bar or QWERTY
// arrangement.
GalleryDesign snapshot(const TesselSettings& settings, std::string id, std::string name,
                       std::string note);
// The user's category: the current keyboard (currentID), then the saved designs in stored order.
GalleryCategory mine(const TesselSettings& settings);
// The twelve fixed categories in order, then the user's.
Categories categories(const TesselSettings& settings);
// The first design with that id in the order of categories(); absent when none has it. The
// hand-made lists are not searched.
std::optional<GalleryDesign> design(std::string_view id, const TesselSettings& settings);

} // namespace tessel::DesignCatalog
