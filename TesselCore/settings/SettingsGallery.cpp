// The design gallery's operations on the settings: members of TesselSettings.

#include <algorithm>
#include <cstddef>
#include <string>

#include "TesselCore/base/Canonical.h"
#include "TesselCore/look/DesignCatalog.h"
#include "TesselCore/look/GalleryCategory.h"
#include "TesselCore/settings/TesselSettings.h"

namespace tessel {
namespace {

// The look, theme and posture layouts exactly as they are, absent members included.
GallerySnapshot snapshotOf(const TesselSettings& settings) {
  return GallerySnapshot{
      .look = settings.look, .theme = settings.theme, .postureLayouts = settings.postureLayouts};
}

// Writes the snapshot's three fields back exactly, absent members included.
void restore(TesselSettings& settings, const GallerySnapshot& snapshot) {
  settings.look = snapshot.look;
  settings.theme = snapshot.theme;
  settings.postureLayouts = snapshot.postureLayouts;
}

} // namespace

std::optional<std::string> TesselSettings::appliedDesignID() const {
  return gallery ? gallery->appliedID : std::nullopt;
}

bool TesselSettings::canUndoDesign() const {
  return gallery && gallery->previous;
}

void TesselSettings::applyDesign(const GalleryDesign& design) {
  const GallerySnapshot entry = snapshotOf(*this);
  // The run goes on while the layouts are still those the last application (or undo) left;
  // two absent dictionaries count as equal.
  const bool runGoesOn = gallery && gallery->appliedLayouts == postureLayouts;
  const GallerySnapshot baseline = runGoesOn ? gallery->base : entry;
  restore(*this, baseline);

  KeyLook newLook = design.appliedLook();
  if (!design.look && !design.theme.face) {
    // A design that says nothing of the face keeps the one the user had.
    newLook.face = entry.look ? entry.look->face : KeyFace::standard;
  }
  look = newLook.isStandard() ? std::nullopt : std::optional(newLook);
  theme = design.theme;

  if (canonicallyEqual(design.id, DesignCatalog::standardID)) {
    look.reset();
    theme = KeyTheme{};
  }

  const GalleryLayout& layout = design.layout;
  if (!layout.isEmpty()) {
    if (layout.openOnly()) {
      setPostureLayout(layout.applied(postureLayout(BuilderPosture::openPortrait), true),
                       BuilderPosture::openPortrait);
    } else {
      setPostureLayout(layout.applied(postureLayout(BuilderPosture::closed), false),
                       BuilderPosture::closed);
      if (layout.twoHands.has_value() && !*layout.twoHands) {
        PostureLayout open = postureLayout(BuilderPosture::openPortrait);
        open.twoHands = false;
        setPostureLayout(open, BuilderPosture::openPortrait);
      }
    }
  }

  gallery = GalleryState{.previous = entry,
                         .base = baseline,
                         .appliedLayouts = postureLayouts,
                         .appliedID = design.id};
}

bool TesselSettings::undoDesign() {
  if (!canUndoDesign()) {
    return false;
  }
  const GallerySnapshot restored = *gallery->previous;
  restore(*this, restored);
  if (restored == gallery->base) {
    gallery.reset();
  } else {
    gallery = GalleryState{.base = gallery->base, .appliedLayouts = restored.postureLayouts};
  }
  return true;
}

void TesselSettings::addMyDesign(const GalleryDesign& design) {
  std::vector<GalleryDesign> saved = myDesigns.value_or(std::vector<GalleryDesign>{});
  std::erase_if(saved,
                [&](const GalleryDesign& entry) { return canonicallyEqual(entry.id, design.id); });
  GalleryDesign mine = design;
  mine.category = std::string(GalleryCategory::mineID);
  saved.insert(saved.begin(), std::move(mine));
  constexpr auto limit = static_cast<std::size_t>(myDesignLimit);
  if (saved.size() > limit) {
    saved.resize(limit);
  }
  myDesigns = std::move(saved);
}

void TesselSettings::removeMyDesign(std::string_view id) {
  if (myDesigns) {
    // The id may view a saved design's own id, which the erasing moves over: compare a copy.
    const std::string doomed(id);
    std::erase_if(*myDesigns,
                  [&](const GalleryDesign& entry) { return canonicallyEqual(entry.id, doomed); });
  }
  if (myDesigns && myDesigns->empty()) {
    myDesigns.reset();
  }
}

} // namespace tessel
