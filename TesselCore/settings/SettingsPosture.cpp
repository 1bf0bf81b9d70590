// Posture layouts of TesselSettings: reading and writing the overrides, and the settings as
// they apply in one posture.

#include <cmath>
#include <string>

#include "TesselCore/settings/TesselSettings.h"

namespace tessel {
namespace {

std::string postureKey(BuilderPosture posture) {
  return std::string(toRaw(posture));
}

// The full-width field of the posture: fullWidthOpen for the open postures.
std::optional<bool>& fullWidthField(TesselSettings& settings, BuilderPosture posture) {
  // Both open postures share one field, so a write for openPortrait also changes openLandscape.
  return isOpen(posture) ? settings.fullWidthOpen : settings.fullWidthClosed;
}
const std::optional<bool>& fullWidthField(const TesselSettings& settings, BuilderPosture posture) {
  return isOpen(posture) ? settings.fullWidthOpen : settings.fullWidthClosed;
}

bool fullWidthValue(const TesselSettings& settings, BuilderPosture posture) {
  return fullWidthField(settings, posture).value_or(false);
}

// The standard sizes {56, 72, 49, 6} give 2*56 + 3*72 + 4*6 = 352.
double panelWidth(const KeyMetrics& m) {
  return 2 * m.sideKeyWidth + 3 * m.centerKeyWidth + 4 * m.gap;
}
// The same sizes give 4*49 + 3*6 = 214.
double panelHeight(const KeyMetrics& m) {
  return 4 * m.keyHeight + 3 * m.gap;
}

// The edited size over the base size, held to the key scale range and rounded to four places
// (halves away from zero); 1 when the base size is not positive.
double sizeRatio(double edited, double base) {
  if (!(base > 0)) {
    return 1.0;
  }
  const double ratio = PostureLayout::clampedScale(edited / base);
  // 352.01 over 352 becomes exactly 1, so sizeSaved() can compare with 1.0 and store no scale for
  // a negligible change.
  return std::round(ratio * 10'000) / 10'000;
}

// The content written into the one-hand side column: keys stand for none there.
LeftSide oneHandContent(LeftSide content) {
  return content == LeftSide::keys ? LeftSide::none : content;
}

} // namespace

PostureLayout TesselSettings::postureLayout(BuilderPosture posture) const {
  if (!postureLayouts) {
    return {};
  }
  const auto found = postureLayouts->find(postureKey(posture));
  return found == postureLayouts->end() ? PostureLayout{} : found->second;
}

// Empty layouts are erased and an empty map becomes absent, so clearing the last override leaves a
// record equal to one that never had any.
void TesselSettings::setPostureLayout(const PostureLayout& layout, BuilderPosture posture) {
  PostureLayouts layouts = postureLayouts.value_or(PostureLayouts{});
  if (layout.isEmpty()) {
    layouts.erase(postureKey(posture));
  } else {
    layouts.insert_or_assign(postureKey(posture), layout);
  }
  postureLayouts = layouts.empty() ? std::nullopt : std::optional(std::move(layouts));
}

// The copy keeps postureLayouts, so calling this on its own result would apply the scales twice:
// 0.9 would become 0.81.
TesselSettings TesselSettings::effective(BuilderPosture posture) const {
  const PostureLayout layout = postureLayout(posture);
  TesselSettings result = *this;
  if (layout.isEmpty()) {
    return result;
  }
  if (layout.keyScale || layout.keyHeightScale) {
    const double width = layout.keyScale ? PostureLayout::clampedScale(*layout.keyScale) : 1.0;
    // One of the two scales is set here, so without a height scale the key scale can be read. A
    // keyScale of 1.05 alone scales both directions; a keyHeightScale of 1.05 alone leaves the
    // width at 1.
    const double height = PostureLayout::clampedScale(layout.keyHeightScale ? *layout.keyHeightScale
                                                                            : *layout.keyScale);
    result.metrics = result.metrics.scaled(width, height);
    if (result.landscapeMetrics) {
      result.landscapeMetrics = result.landscapeMetrics->scaled(width, height);
    }
  }
  if (layout.fullWidth) {
    fullWidthField(result, posture) = *layout.fullWidth;
  }
  if (layout.side) {
    // Both fields are set, so the side holds in one-hand and two-hands mode.
    result.panelSide = *layout.side;
    result.twoHandsSide = *layout.side;
  }
  if (isOpen(posture)) {
    if (layout.twoHands) {
      result.twoHands = *layout.twoHands;
    }
    // The column follows two-hands mode as this layout leaves it.
    if (layout.sideContent) {
      if (result.twoHands == true) {
        result.setTwoHandsLeftSide(*layout.sideContent);
      } else {
        result.setKeySideContent(oneHandContent(*layout.sideContent));
      }
    }
  } else if (layout.sideContent) {
    // Closed: there are no two hands, whatever the layout says.
    result.setKeySideContent(oneHandContent(*layout.sideContent));
  }
  if (layout.bar) {
    const auto holds = [&](BarItem::Kind kind) {
      for (const BarItem& item : *layout.bar) {
        if (item.kind == kind) {
          return true;
        }
      }
      return false;
    };
    // The flags follow the list: a bar without a mic or paste item turns that one off, and an
    // empty list turns off both.
    result.mic = holds(BarItem::Kind::mic);
    result.showPaste = holds(BarItem::Kind::paste);
    result.barItems = *layout.bar;
  }
  if (layout.qwerty) {
    result.twoHandsQwerty = *layout.qwerty;
  }
  return result;
}

// Makes the posture's size the base size and drops its overrides, which would otherwise scale the
// new base again. The other postures keep their own scales, now relative to that base.
TesselSettings TesselSettings::flattenedSize(BuilderPosture posture) const {
  const TesselSettings applied = effective(posture);
  TesselSettings result = *this;
  result.metrics = applied.metrics;
  result.landscapeMetrics = applied.landscapeMetrics;
  fullWidthField(result, posture) = fullWidthValue(applied, posture);
  PostureLayout layout = postureLayout(posture);
  layout.keyScale.reset();
  layout.keyHeightScale.reset();
  layout.fullWidth.reset();
  result.setPostureLayout(layout, posture);
  return result;
}

// Turns an edit of absolute sizes back into overrides for one posture, keeping this record's base
// sizes. The edited settings must carry sizes that are already scaled, because the new scales are
// measured against the unscaled base.
TesselSettings TesselSettings::sizeSaved(const TesselSettings& edited, BuilderPosture posture,
                                         bool landscape) const {
  TesselSettings result = edited;
  result.metrics = metrics;
  result.landscapeMetrics = landscapeMetrics;
  fullWidthField(result, posture) = fullWidthValue(*this, posture);
  // With the sizes put back, a preset lost through resizing returns. A changed right margin stays
  // in the result, so the preset the edit left stays too.
  if (edited.rightMargin == rightMargin) {
    result.preset = preset;
  }

  const KeyMetrics base = landscape && landscapeMetrics ? *landscapeMetrics : metrics;
  const KeyMetrics changed =
      landscape && edited.landscapeMetrics ? *edited.landscapeMetrics : edited.metrics;
  // Going from the standard sizes to {52, 66, 49, 5} gives 322/352, or 0.9148, for the width and
  // 211/214, or 0.986, for the height, if the scale range allows them.
  const double widthScale = sizeRatio(panelWidth(changed), panelWidth(base));
  const double heightScale = sizeRatio(panelHeight(changed), panelHeight(base));

  PostureLayout layout = edited.postureLayout(posture);
  layout.keyScale = widthScale == 1.0 ? std::nullopt : std::optional(widthScale);
  // An absent height scale follows the width scale in effective(), so it is stored only where the
  // two differ.
  layout.keyHeightScale = heightScale == widthScale ? std::nullopt : std::optional(heightScale);

  const bool editedFullWidth = fullWidthValue(edited, posture);
  const std::optional<bool>& baseFullWidth = fullWidthField(*this, posture);
  if (postureLayout(posture).fullWidth) {
    // The posture already overrode full width: keep overriding it.
    layout.fullWidth = editedFullWidth;
  } else if (!baseFullWidth) {
    // Absent reads as false, so only a switch to full width needs storing.
    layout.fullWidth = editedFullWidth ? std::optional(true) : std::nullopt;
  } else {
    layout.fullWidth =
        editedFullWidth != *baseFullWidth ? std::optional(editedFullWidth) : std::nullopt;
  }
  result.setPostureLayout(layout, posture);
  return result;
}

// Fills in defaults for every field but the bar, which stays absent when the posture has none of
// its own.
PostureLayout TesselSettings::resolvedLayout(BuilderPosture posture) const {
  const TesselSettings applied = effective(posture);
  const PostureLayout stored = postureLayout(posture);
  PostureLayout result;
  result.keyScale = stored.keyScale.value_or(1.0);
  result.keyHeightScale = stored.keyHeightScale.value_or(*result.keyScale);
  result.fullWidth = fullWidthValue(applied, posture);
  // The side comes from twoHandsSide or panelSide, whichever belongs to the mode in effect.
  if (isOpen(posture) && applied.twoHands == true) {
    result.side = applied.twoHandsSide.value_or(PanelSide::right);
    result.twoHands = true;
    result.sideContent = applied.twoHandsLeftSide();
  } else {
    result.side = applied.panelSide.value_or(PanelSide::right);
    result.twoHands = false;
    result.sideContent = applied.keySideContent();
  }
  result.bar = stored.bar;
  result.qwerty = applied.twoHandsQwerty.value_or(TwoHandsQwerty::each);
  return result;
}

} // namespace tessel
