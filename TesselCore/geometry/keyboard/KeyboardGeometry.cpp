#include "TesselCore/geometry/keyboard/KeyboardGeometry.h"

#include <algorithm>
#include <cmath>

#include "TesselCore/geometry/KeyLayout.h"
#include "TesselCore/geometry/PanelPlacement.h"
#include "TesselCore/geometry/PhysicalScale.h"

namespace tessel::KeyboardGeometry {
namespace {

double physicalFactor(const GeometryInput& input) {
  return PhysicalScale::factor(input.settings.pointsPerMMFor(input.profile));
}

double usableWidth(const GeometryInput& input) {
  const bool respect = input.settings.respectSafeArea;
  return input.area.width - (respect ? input.safeArea.left : 0) -
         (respect ? input.safeArea.right : 0);
}

PlacementInput placementInput(const GeometryInput& input, const KeyMetrics& metrics, double k) {
  const TesselSettings& settings = input.settings;
  double rightMargin = settings.rightMargin * k;
  if (!input.landscape) {
    rightMargin =
        fullWidthActive(input) ? minimumEdge(metrics) : std::max(rightMargin, minimumEdge(metrics));
  }
  PlacementInput placement{input.area,
                           input.safeArea,
                           KeyLayout::panelSize(metrics),
                           settings.auxHeight,
                           rightMargin,
                           settings.bottomMargin * k,
                           settings.respectSafeArea,
                           settings.side()};
  placement.bottomEdgeGap = bottomEdgeGap;
  return placement;
}

// A stored bar column's centre x, relative to the aux bar.
double barCenterX(double column, double columnWidth, const Rect& panel, const Rect& aux) {
  return column * columnWidth + panel.minX() - aux.minX();
}

std::optional<double> firstBarItemX(const std::vector<BarItem>& items, BarItem::Kind kind,
                                    double columnWidth, const Rect& panel, const Rect& aux) {
  const auto found = std::find_if(items.begin(), items.end(),
                                  [kind](const BarItem& item) { return item.kind == kind; });
  if (found == items.end()) {
    return std::nullopt;
  }
  return barCenterX(found->column, columnWidth, panel, aux);
}

} // namespace

bool fullWidthActive(const GeometryInput& input) {
  return !input.landscape && input.settings.fullWidth(input.unfolded);
}

bool twoHands(const GeometryInput& input) {
  return input.settings.twoHands == true && input.unfolded &&
         (input.landscape || input.settings.fullWidthOpen != true);
}

double minimumEdge(const KeyMetrics& metrics) {
  return std::isnan(metrics.gap) ? fullWidthEdge : std::max(metrics.gap, fullWidthEdge);
}

double comfortableSideWidth(LeftSide content) {
  return content == LeftSide::clips ? clipsComfortableWidth : 0;
}

KeyMetrics layoutMetrics(const GeometryInput& input) {
  const KeyMetrics scaled = input.settings.displayMetrics(input.profile, input.landscape);
  if (input.landscape) {
    return scaled;
  }
  const double edge = minimumEdge(scaled);
  const double usable = usableWidth(input);
  if (fullWidthActive(input)) {
    return KeyLayout::fill(scaled, usable - 2 * edge);
  }
  if (usable > edge && KeyLayout::panelSize(scaled).width + edge > usable) {
    return KeyLayout::fill(scaled, usable - edge);
  }
  return scaled;
}

PlacementInput placementInput(const GeometryInput& input) {
  return placementInput(input, layoutMetrics(input), physicalFactor(input));
}

KeyboardFrames compute(const GeometryInput& input) {
  const TesselSettings& settings = input.settings;
  KeyboardFrames frames;

  // 1-2: scale, layout metrics, placement input, two-hands mode and the side it uses.
  const double k = physicalFactor(input);
  const KeyMetrics layout = layoutMetrics(input);
  const PlacementInput wanted = placementInput(input, layout, k);
  const bool bothHands = twoHands(input);
  const PanelSide side =
      bothHands ? settings.twoHandsSide.value_or(PanelSide::right) : settings.side();

  // 3-6: the height fit, then the placement of the fitted panel.
  PlacementInput fitted = wanted;
  fitted.side = side;
  frames.fit = PanelPlacement::fitHeight(layout, fitted);
  frames.metrics = frames.fit.metrics;
  fitted.panel = KeyLayout::panelSize(frames.metrics);
  fitted.auxHeight = frames.fit.auxHeight;
  if (frames.fit.ignoresSafeBottom) {
    fitted.safeArea.bottom = 0;
  }
  const Placement placement = PanelPlacement::place(fitted);
  frames.placement = placement;
  frames.placement.requiredHeight = PanelPlacement::requiredHeight(wanted);
  const Rect panel = placement.panelFrame;
  frames.panelFrame = panel;

  // 7-8: the panel on either side, and mirrored.
  PlacementInput otherSide = fitted;
  otherSide.side = side == PanelSide::right ? PanelSide::left : PanelSide::right;
  const double otherX = PanelPlacement::place(otherSide).panelFrame.minX();
  frames.sideXs = side == PanelSide::right ? KeyboardFrames::SideXs{panel.minX(), otherX}
                                           : KeyboardFrames::SideXs{otherX, panel.minX()};
  frames.leftFrame = {{input.area.width - panel.maxX(), panel.origin.y}, panel.size};

  // 9: the aux bar, over both halves in two-hands mode.
  frames.auxFrame = placement.auxFrame;
  if (bothHands) {
    const double left = std::min(panel.minX(), frames.leftFrame.minX());
    const double right = std::max(placement.auxFrame.maxX(), frames.leftFrame.maxX());
    frames.auxFrame = {{left, placement.auxFrame.minY()},
                       {right - left, placement.auxFrame.height()}};
    if (settings.twoHandsLeftSide() == LeftSide::emoji) {
      frames.auxLeadX = panel.minX() - frames.auxFrame.minX();
    }
  }

  // 10-12: bar columns and the buttons in them.
  frames.barColumnWidth = frames.metrics.centerKeyWidth + frames.metrics.gap;
  if (!settings.barItems) {
    // Over the rightmost centre key of the top row.
    const Rect topRight = KeyLayout::frames(frames.metrics)[KeySlot{KeySlot::Center{2}}.ordinal()];
    frames.micCenterX = topRight.midX() + panel.minX() - frames.auxFrame.minX();
  } else {
    frames.micCenterX = firstBarItemX(*settings.barItems, BarItem::Kind::mic, frames.barColumnWidth,
                                      panel, frames.auxFrame);
    frames.pasteCenterX = firstBarItemX(*settings.barItems, BarItem::Kind::paste,
                                        frames.barColumnWidth, panel, frames.auxFrame);
  }

  // 13: room for the bar right of a left-hand panel.
  if (!bothHands && settings.side() == PanelSide::left) {
    frames.auxExtraRight = std::max(0.0, input.area.width - placement.auxFrame.maxX());
  }

  // 14: the key-metrics information, when it does not fit or is asked for.
  if (!placement.fits() || settings.showMetrics) {
    const double needed =
        placement.auxFrame.minY() < 0 ? sideInfoMinWidthUnderRaisedBar : sideInfoMinWidth;
    frames.sideInfo = panel.minX() - sideInfoClearance >= needed;
  }

  // 15: the spare column, from the raw safe area; its width W may be negative (no column), so
  // the rules below read W itself and never the rectangle's standardised width.
  double spareX = 0;
  double spareWidth = 0;
  if (settings.side() == PanelSide::left) {
    spareX = panel.maxX() + spareInset;
    spareWidth = input.area.width - panel.maxX() - 2 * spareInset - input.safeArea.right;
  } else {
    spareX = input.safeArea.left + spareInset;
    spareWidth = panel.minX() - 2 * spareInset - input.safeArea.left;
  }
  frames.spareFrame = {{spareX, panel.minY()}, {spareWidth, panel.height()}};

  // 16-17: what the side column shows.
  if (bothHands) {
    frames.sideContent = settings.twoHandsLeftSide();
  } else if (!frames.sideInfo) {
    const LeftSide content = settings.keySideContent();
    if (content == LeftSide::emoji) {
      frames.showsSpareEmoji = spareWidth >= spareEmojiMinWidth;
    } else if (content == LeftSide::buttons) {
      if (spareWidth >= sideButtonsMinWidth) {
        frames.sideContent = LeftSide::buttons;
      }
    } else if (spareWidth >= sideContentMinWidth && content != LeftSide::none) {
      frames.sideContent = content;
    }
  }
  frames.sideContentFrame = bothHands ? frames.leftFrame : frames.spareFrame;

  // 18-19.
  frames.fullWidth = fullWidthActive(input);
  frames.twoHands = bothHands;
  frames.k = k;
  frames.cover = placement.auxFrame.united(panel);
  return frames;
}

} // namespace tessel::KeyboardGeometry
