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

// The side the panel stands on: in two-hands mode the two-hands side (absent: right).
PanelSide panelSide(const TesselSettings& settings, bool bothHands) {
  return bothHands ? settings.twoHandsSide.value_or(PanelSide::right) : settings.side();
}

// The height fit of the wanted placement on the panel's side, and the fitted panel placed.
struct FittedPanel {
  HeightFit fit;
  PlacementInput input;
  Placement placement;
};

FittedPanel fitPanel(const PlacementInput& wanted, const KeyMetrics& layout, PanelSide side) {
  PlacementInput fitted = wanted;
  fitted.side = side;
  const HeightFit fit = PanelPlacement::fitHeight(layout, fitted);
  fitted.panel = KeyLayout::panelSize(fit.metrics);
  fitted.auxHeight = fit.auxHeight;
  if (fit.ignoresSafeBottom) {
    fitted.safeArea.bottom = 0;
  }
  return {fit, fitted, PanelPlacement::place(fitted)};
}

// The panel's x on either side: the placed one and the fitted panel placed on the other side.
KeyboardFrames::SideXs sideXs(const PlacementInput& fitted, const Rect& panel) {
  PlacementInput otherSide = fitted;
  otherSide.side = fitted.side == PanelSide::right ? PanelSide::left : PanelSide::right;
  const double otherX = PanelPlacement::place(otherSide).panelFrame.minX();
  return fitted.side == PanelSide::right ? KeyboardFrames::SideXs{panel.minX(), otherX}
                                         : KeyboardFrames::SideXs{otherX, panel.minX()};
}

// The panel mirrored across the area's middle.
Rect mirrored(const GeometryInput& input, const Rect& panel) {
  return {{input.area.width - panel.maxX(), panel.origin.y}, panel.size};
}

// The placed aux bar, widened in two-hands mode over both halves.
Rect auxBar(const Placement& placement, const Rect& leftFrame, bool bothHands) {
  const Rect& placed = placement.auxFrame;
  if (!bothHands) {
    return placed;
  }
  const double left = std::min(placement.panelFrame.minX(), leftFrame.minX());
  const double right = std::max(placed.maxX(), leftFrame.maxX());
  return {{left, placed.minY()}, {right - left, placed.height()}};
}

// The centres of the bar's microphone and paste buttons, relative to the aux bar.
struct BarButtons {
  std::optional<double> micCenterX;
  std::optional<double> pasteCenterX;
};

BarButtons barButtons(const TesselSettings& settings, const KeyMetrics& metrics, double columnWidth,
                      const Rect& panel, const Rect& aux) {
  if (!settings.barItems) {
    // The microphone over the rightmost centre key of the top row; no paste button.
    const Rect topRight = KeyLayout::frames(metrics)[KeySlot{KeySlot::Center{2}}.ordinal()];
    return {topRight.midX() + panel.minX() - aux.minX(), std::nullopt};
  }
  return {firstBarItemX(*settings.barItems, BarItem::Kind::mic, columnWidth, panel, aux),
          firstBarItemX(*settings.barItems, BarItem::Kind::paste, columnWidth, panel, aux)};
}

// How far the bar may reach right of a left-hand panel with one hand; 0 otherwise.
double auxExtraRight(const GeometryInput& input, const Placement& placement, bool bothHands) {
  if (bothHands || input.settings.side() != PanelSide::left) {
    return 0;
  }
  return std::max(0.0, input.area.width - placement.auxFrame.maxX());
}

// The key-metrics information shows when the panel does not fit or it is asked for, and there
// is room for it left of the panel.
bool showsSideInfo(const TesselSettings& settings, const Placement& placement) {
  if (placement.fits() && !settings.showMetrics) {
    return false;
  }
  const double needed =
      placement.auxFrame.minY() < 0 ? sideInfoMinWidthUnderRaisedBar : sideInfoMinWidth;
  return placement.panelFrame.minX() - sideInfoClearance >= needed;
}

// The spare column beside the panel, from the raw safe area; its width W may be negative (no
// column), so the rules read W itself and never the rectangle's standardised width.
Rect spareColumn(const GeometryInput& input, const Rect& panel) {
  if (input.settings.side() == PanelSide::left) {
    return {
        {panel.maxX() + spareInset, panel.minY()},
        {input.area.width - panel.maxX() - 2 * spareInset - input.safeArea.right, panel.height()}};
  }
  return {{input.safeArea.left + spareInset, panel.minY()},
          {panel.minX() - 2 * spareInset - input.safeArea.left, panel.height()}};
}

// What the side column shows.
struct SideColumn {
  std::optional<LeftSide> content;
  bool showsSpareEmoji = false;
};

SideColumn sideColumn(const TesselSettings& settings, bool bothHands, bool sideInfo,
                      double spareWidth) {
  if (bothHands) {
    return {settings.twoHandsLeftSide(), false};
  }
  if (sideInfo) {
    return {};
  }
  const LeftSide content = settings.keySideContent();
  if (content == LeftSide::emoji) {
    return {std::nullopt, spareWidth >= spareEmojiMinWidth};
  }
  if (content == LeftSide::buttons) {
    return {spareWidth >= sideButtonsMinWidth ? std::optional(LeftSide::buttons) : std::nullopt,
            false};
  }
  if (spareWidth >= sideContentMinWidth && content != LeftSide::none) {
    return {content, false};
  }
  return {};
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
  frames.k = physicalFactor(input);
  frames.fullWidth = fullWidthActive(input);
  frames.twoHands = twoHands(input);

  // 1-6: the panel at the layout metrics, fitted to the height and placed on its side.
  const KeyMetrics layout = layoutMetrics(input);
  const PlacementInput wanted = placementInput(input, layout, frames.k);
  const FittedPanel fitted = fitPanel(wanted, layout, panelSide(settings, frames.twoHands));
  const Placement& placement = fitted.placement;
  const Rect panel = placement.panelFrame;
  frames.fit = fitted.fit;
  frames.metrics = fitted.fit.metrics;
  frames.placement = placement;
  frames.placement.requiredHeight = PanelPlacement::requiredHeight(wanted);
  frames.panelFrame = panel;

  // 7-8: the panel on either side, and mirrored.
  frames.sideXs = sideXs(fitted.input, panel);
  frames.leftFrame = mirrored(input, panel);

  // 9: the aux bar, over both halves in two-hands mode.
  frames.auxFrame = auxBar(placement, frames.leftFrame, frames.twoHands);
  if (frames.twoHands && settings.twoHandsLeftSide() == LeftSide::emoji) {
    frames.auxLeadX = panel.minX() - frames.auxFrame.minX();
  }

  // 10-12: bar columns and the buttons in them.
  frames.barColumnWidth = frames.metrics.centerKeyWidth + frames.metrics.gap;
  const BarButtons buttons =
      barButtons(settings, frames.metrics, frames.barColumnWidth, panel, frames.auxFrame);
  frames.micCenterX = buttons.micCenterX;
  frames.pasteCenterX = buttons.pasteCenterX;

  // 13-15: room for the bar right of a left-hand panel, the key-metrics information and the
  // spare column.
  frames.auxExtraRight = auxExtraRight(input, placement, frames.twoHands);
  frames.sideInfo = showsSideInfo(settings, placement);
  frames.spareFrame = spareColumn(input, panel);

  // 16-17: what the side column shows.
  const SideColumn side =
      sideColumn(settings, frames.twoHands, frames.sideInfo, frames.spareFrame.size.width);
  frames.sideContent = side.content;
  frames.showsSpareEmoji = side.showsSpareEmoji;
  frames.sideContentFrame = frames.twoHands ? frames.leftFrame : frames.spareFrame;

  // 18-19.
  frames.cover = placement.auxFrame.united(panel);
  return frames;
}

} // namespace tessel::KeyboardGeometry
