#pragma once
// The designs the gallery offers: two hand-made lists, one generated category per draw style
// (the style with each palette) and the ids they are found by. The user's category and the
// lookups that need a settings record are in look/keyboard/DesignCatalogSettings.h.

#include <string>
#include <string_view>
#include <vector>

#include "TesselCore/look/DrawStyle.h"
#include "TesselCore/look/GalleryCategory.h"
#include "TesselCore/look/GalleryDesign.h"
#include "TesselCore/look/Palette.h"

namespace tessel::DesignCatalog {

// The standard design, first of simple(); applying it resets look and theme.
inline constexpr std::string_view standardID = "simple.standard";
// The live design that captures the current keyboard, first of the user's category.
inline constexpr std::string_view currentID = "mine.current";

// The hand-made lists the design builder shows: 7 simple designs (three of them of the classic
// category) and 15 classic ones. Every design has an empty layout and no look. Built once.
const std::vector<GalleryDesign>& simple();
const std::vector<GalleryDesign>& classic();

// The id of the generated design of a style and a palette: the style's raw text, "-" and the
// palette's id.
std::string id(DrawStyle style, const Palette& palette);
// The generated design of a style and a palette: the palette's name, the style's note, the
// style's raw text as category, the palette look of the two as theme, no layout, no look.
GalleryDesign design(DrawStyle style, const Palette& palette);
// The style's category: the designs of the style's family palettes in family order, then of
// every other palette in catalogue order; its signature is the family's first palette (the
// fallback palette when that is unknown).
GalleryCategory category(DrawStyle style);
// The categories of the twelve styles in gallery order. Built once.
const std::vector<GalleryCategory>& fixed();

} // namespace tessel::DesignCatalog
