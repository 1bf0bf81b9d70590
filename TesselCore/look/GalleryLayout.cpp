/*
 * Lays a design's optional overrides over a copy of a posture layout. The two scales are settled
 * together, because the stored height depends on the final width; the other fields are replaced
 * one by one.
 */
#include "TesselCore/look/GalleryLayout.h"

namespace tessel {

bool GalleryLayout::isEmpty() const {
  return *this == GalleryLayout{};
}

bool GalleryLayout::openOnly() const {
  return twoHands.value_or(false);
}

PostureLayout GalleryLayout::applied(const PostureLayout& posture, bool includingTwoHands) const {
  PostureLayout result = posture;
  if (keyScale || keyHeightScale) {
    const double width =
        PostureLayout::clampedScale(keyScale.value_or(posture.keyScale.value_or(1.0)));
    // Falls back to the height in force before the change, not to the new width: width 1.0 over a
    // posture width of 0.9 keeps height 0.9.
    const double height =
        PostureLayout::clampedScale(keyHeightScale.value_or(posture.resolvedHeightScale()));
    result.keyScale = width == 1.0 ? std::nullopt : std::optional(width);
    result.keyHeightScale = height == width ? std::nullopt : std::optional(height);
  }
  if (fullWidth) {
    result.fullWidth = fullWidth;
  }
  if (side) {
    result.side = side;
  }
  if (sideContent) {
    result.sideContent = sideContent;
  }
  if (fullAlphabet) {
    result.fullAlphabet = fullAlphabet;
  }
  if (twoHands && includingTwoHands) {
    result.twoHands = twoHands;
  }
  return result;
}

} // namespace tessel
