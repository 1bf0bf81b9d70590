/*
 * Works out what the design builder offers and what a choice there does to the settings. Each step
 * maps to the postures it edits, and that mapping drives storing a choice, reading it back and
 * testing whether it shows. The test applies the choice to a copy of the settings, runs the
 * keyboard geometry on it and looks at the resulting frames. The looks are gathered separately
 * from the design catalog, the draw styles and their palettes.
 */
#include "TesselCore/look/keyboard/BuilderFlow.h"

#include <algorithm>

#include "TesselCore/geometry/keyboard/KeyboardGeometry.h"
#include "TesselCore/look/DesignCatalog.h"
#include "TesselCore/look/DrawStyle.h"
#include "TesselCore/look/Palette.h"

namespace tessel::BuilderFlow {
namespace {

// The keyboard area and bottom insets that fits() measures a choice in.
constexpr double fitAreaHeight = 300;
constexpr double closedBottomInset = 34;
constexpr double openBottomInset = 21;
constexpr double fitScreenScale = 3;

// The first posture the step edits; absent for the look step.
std::optional<BuilderPosture> firstPosture(BuilderStep step) {
  const auto list = postures(step);
  if (list.empty()) {
    return std::nullopt;
  }
  return list.front();
}

} // namespace

std::vector<BuilderStep> steps(ModelKind model) {
  if (model == ModelKind::duo) {
    return {BuilderStep::look, BuilderStep::closedSide, BuilderStep::openSide,
            BuilderStep::openPortraitSide};
  }
  return {BuilderStep::look, BuilderStep::closedSide};
}

// No step has more than one posture, so chosenSide() and fits() can look at the first alone, while
// choosing() loops over the list.
std::vector<BuilderPosture> postures(BuilderStep step) {
  switch (step) {
  case BuilderStep::look:
    return {};
  case BuilderStep::closedSide:
    return {BuilderPosture::closed};
  case BuilderStep::openSide:
    return {BuilderPosture::openLandscape};
  case BuilderStep::openPortraitSide:
    return {BuilderPosture::openPortrait};
  }
  return {};
}

TesselSettings choosing(LeftSide content, BuilderStep step, const TesselSettings& settings) {
  TesselSettings result = settings;
  for (const BuilderPosture posture : postures(step)) {
    PostureLayout layout = result.postureLayout(posture);
    layout.sideContent = content;
    if (isOpen(posture)) {
      // chosenSide() reports nothing for an open posture with two-hands mode off, so the choice
      // would not read back without this.
      layout.twoHands = true;
    }
    // The layout edited above is a local copy and has to be stored back.
    result.setPostureLayout(layout, posture);
  }
  return result;
}

std::optional<LeftSide> chosenSide(BuilderStep step, const TesselSettings& settings) {
  const auto posture = firstPosture(step);
  if (!posture) {
    return std::nullopt;
  }
  const TesselSettings effective = settings.effective(*posture);
  // Checked before the stored choice, so content kept in an open posture's layout is not reported
  // while two-hands mode is off.
  if (isOpen(*posture) && effective.twoHands == false) {
    return std::nullopt;
  }
  if (const auto stored = settings.postureLayout(*posture).sideContent) {
    return stored;
  }
  if (isOpen(*posture)) {
    return LeftSide::keys;
  }
  return effective.sideContent;
}

bool fits(LeftSide content, BuilderStep step, const TesselSettings& settings, Size screen,
          DeviceKind deviceKind) {
  if (deviceKind != DeviceKind::standard || content == LeftSide::none) {
    return true;
  }
  const auto posture = firstPosture(step);
  if (!posture) {
    return true;
  }
  const bool open = isOpen(*posture);
  GeometryInput input;
  // Taking the longer or shorter side makes the result independent of how the screen is held: 390
  // by 844 gives a width of 844 when open and 390 when closed.
  input.area = {open ? std::max(screen.width, screen.height)
                     : std::min(screen.width, screen.height),
                fitAreaHeight};
  input.safeArea = {0, 0, open ? openBottomInset : closedBottomInset, 0};
  input.profile = DisplayProfile(screen, fitScreenScale);
  input.deviceKind = DeviceKind::standard;
  input.unfolded = false;
  input.landscape = open;
  // The content is applied first, so the geometry sees the settings as they would be after the
  // choice.
  input.settings = choosing(content, step, settings).effective(*posture);

  const KeyboardFrames frames = KeyboardGeometry::compute(input);
  // A two-hands result accepts any content without comparing it.
  if (frames.twoHands) {
    return true;
  }
  // Emoji has its own flag in the frames and is not compared with the side content.
  if (content == LeftSide::emoji) {
    return frames.showsSpareEmoji;
  }
  return frames.sideContent == content;
}

std::vector<LookGroup> lookGroups() {
  std::vector<LookGroup> groups;
  // The two extra places are for the simple and classic groups around the styles.
  groups.reserve(drawStyleGalleryOrder().size() + 2);
  groups.push_back({"simple", "シンプル", DesignCatalog::simple()});
  for (const DrawStyle style : drawStyleGalleryOrder()) {
    LookGroup group{std::string(toRaw(style)), std::string(name(style)), {}};
    for (const std::string_view paletteID : family(style)) {
      // A family id that names no palette is left out.
      if (const auto palette = Palette::named(paletteID)) {
        group.designs.push_back(DesignCatalog::design(style, *palette));
      }
    }
    // Added even if none of the style's palettes was found, so a group can have no designs.
    groups.push_back(std::move(group));
  }
  groups.push_back({"classic", "前の型", DesignCatalog::classic()});
  return groups;
}

std::vector<GalleryDesign> looks() {
  std::vector<GalleryDesign> designs;
  for (LookGroup& group : lookGroups()) {
    // The groups are temporary and dropped after the loop, so their designs can be moved out
    // instead of copied.
    designs.insert(designs.end(), std::make_move_iterator(group.designs.begin()),
                   std::make_move_iterator(group.designs.end()));
  }
  return designs;
}

} // namespace tessel::BuilderFlow
