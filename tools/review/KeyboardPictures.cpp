// Drawings of the computed frames for a person to look at: for every phone model and posture,
// the keyboard area with its safe area, the key panel and its keys, the mirrored half, the aux
// bar and its buttons and the spare column, and a touch map of the panel coloured by the key
// each point resolves to.

#include "KeyboardPictures.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "ReviewFile.h"
#include "TesselCore/geometry/AuxBarGeometry.h"
#include "TesselCore/geometry/KeyLayout.h"
#include "TesselCore/geometry/ModelTable.h"
#include "TesselCore/geometry/keyboard/KeyboardGeometry.h"

namespace tessel::review {
namespace {

// Blank border around each drawing. rect() adds it to the position and the SVG sizes add it twice.
// It must stay wider than the 7 points by which touch map cells can pass the panel's edge.
constexpr double margin = 10;

// The name becomes the file name, so two scenes with the same name would overwrite each other's
// picture.
struct Scene {
  std::string name;
  GeometryInput input;
};

// Gives each model three scenes on its outer screen and, if it has an inner screen, three more
// with the phone open.
std::vector<Scene> scenes() {
  std::vector<Scene> result;
  for (const auto& [kind, phone] : ModelTable::all()) {
    const std::string model(toRaw(kind));
    const Size screen{phone.screen.w, phone.screen.h};
    const DisplayProfile profile(screen, 3);
    // The device kind comes from the shorter side, so it is the same for portrait and landscape.
    const DeviceKind device = deviceKindOf(std::min(screen.width, screen.height));
    result.push_back({model + "-portrait",
                      {{screen.width, 300}, {0, 0, 34, 0}, profile, device, false, false, {}}});
    // The outer size is stored upright, so landscape takes the screen's height as the width of the
    // area. The display profile stays the upright one.
    result.push_back({model + "-landscape",
                      {{screen.height, 200}, {0, 62, 21, 62}, profile, device, false, true, {}}});
    TesselSettings leftHand;
    leftHand.panelSide = PanelSide::left;
    leftHand.setKeySideContent(LeftSide::clips);
    result.push_back(
        {model + "-portrait-left",
         {{screen.width, 300}, {0, 0, 34, 0}, profile, device, false, false, leftHand}});
    if (phone.innerScreen) {
      const Size inner{phone.innerScreen->w, phone.innerScreen->h};
      const DisplayProfile innerProfile(inner, 3);
      const DeviceKind innerDevice = deviceKindOf(std::min(inner.width, inner.height));
      // Captures by reference the locals of this pass of the loop, so it must not be kept beyond
      // it.
      const auto open = [&](const char* posture, Size area, bool landscape,
                            const TesselSettings& settings) {
        result.push_back(
            {model + posture,
             {area, {0, 0, 21, 0}, innerProfile, innerDevice, true, landscape, settings}});
      };
      TesselSettings bothHands;
      bothHands.twoHands = true;
      // The inner size is used the other way round from the outer one: its height is the width in
      // portrait, and its width is the width in landscape.
      open("-open-portrait", {inner.height, 300}, false, bothHands);
      open("-open-landscape", {inner.width, 240}, true, bothHands);
      TesselSettings fullWidth;
      fullWidth.fullWidthOpen = true;
      open("-open-portrait-full-width", {inner.height, 300}, false, fullWidth);
    }
  }
  return result;
}

// Spreads the hues evenly round the colour circle. The multiplication has to come first: these are
// integers, and ordinal / count would be 0 for every slot.
std::string slotColour(std::size_t ordinal) {
  return "hsl(" + std::to_string(ordinal * 360 / KeySlot::count) + ",70%,60%)";
}

void rect(std::ostream& out, const Rect& r, const std::string& style) {
  out << "<rect x=\"" << r.minX() + margin << "\" y=\"" << r.minY() + margin << "\" width=\""
      << r.width() << "\" height=\"" << r.height() << "\" style=\"" << style << "\"/>\n";
}

// The frames are relative to the panel's own corner, so they are moved to where the panel lies.
// The index serves as the slot's ordinal, which gives a key the same colour here as in the touch
// map as long as frames() lists the slots in ordinal order.
void keys(std::ostream& out, const Rect& panel, const KeyMetrics& metrics) {
  const auto frames = KeyLayout::frames(metrics);
  for (std::size_t ordinal = 0; ordinal < frames.size(); ++ordinal) {
    rect(out, frames[ordinal].offsetBy(panel.minX(), panel.minY()),
         "fill:" + slotColour(ordinal) + ";fill-opacity:0.5;stroke:#333;stroke-width:0.5");
  }
}

// SVG paints in document order, so the order of the calls is the stacking order: area, safe area,
// spare column, bar, keys, then the bar's buttons on top.
std::string framesPicture(const GeometryInput& input, const KeyboardFrames& frames) {
  std::ostringstream out;
  const Size area = input.area;
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << area.width + 2 * margin
      << "\" height=\"" << area.height + 2 * margin << "\">\n";
  rect(out, {{0, 0}, area}, "fill:#f4f4f4;stroke:#999");
  const Insets safe = input.safeArea;
  // The safe area is drawn as strips at the bottom, left and right. An inset of 0 gives a
  // rectangle without width or height, which SVG does not render.
  rect(out, {{0, area.height - safe.bottom}, {area.width, safe.bottom}},
       "fill:red;fill-opacity:0.15");
  rect(out, {{0, 0}, {safe.left, area.height}}, "fill:red;fill-opacity:0.15");
  rect(out, {{area.width - safe.right, 0}, {safe.right, area.height}},
       "fill:red;fill-opacity:0.15");
  if (!frames.twoHands && frames.spareFrame.size.width > 0) {
    rect(out, frames.spareFrame, "fill:green;fill-opacity:0.2;stroke:green");
  }
  rect(out, frames.auxFrame, "fill:#36c;fill-opacity:0.2;stroke:#36c");
  keys(out, frames.panelFrame, frames.metrics);
  // With two hands the left frame holds a second full set of keys with the same metrics; otherwise
  // only its dashed outline is drawn.
  if (frames.twoHands) {
    keys(out, frames.leftFrame, frames.metrics);
  } else {
    rect(out, frames.leftFrame, "fill:none;stroke:#666;stroke-dasharray:4 3");
  }
  // The buttons are computed from the bar's size alone, in coordinates that start at its corner,
  // so each one is shifted by barX and barY when drawn.
  const auto buttons =
      AuxBarGeometry::buttons({frames.auxFrame.width(), frames.auxFrame.height()},
                              frames.metrics.gap, frames.metrics.sideKeyWidth, frames.pasteCenterX);
  const double barX = frames.auxFrame.minX();
  const double barY = frames.auxFrame.minY();
  const std::string button = "fill:#fff;stroke:#36c;stroke-width:1.5";
  rect(out, buttons.emoji.offsetBy(barX, barY), button);
  if (barShowsPaste(frames, input.settings)) {
    rect(out, buttons.paste.offsetBy(barX, barY), button);
  }
  if (barShowsMic(frames, input.settings)) {
    // The mic's place depends on whether the paste button is shown, so the same barShowsPaste test
    // is passed on here, negated.
    const Rect mic =
        AuxBarGeometry::mic(buttons, frames.micCenterX, !barShowsPaste(frames, input.settings),
                            true, frames.auxFrame.width());
    rect(out, mic.offsetBy(barX, barY), "fill:#fc6;stroke:#36c;stroke-width:1.5");
  }
  out << "</svg>\n";
  return out.str();
}

// Asks KeyLayout::slot for the key at points 3 apart, starting 4 outside the panel so that touches
// just past its edge show too. For a panel 300 wide, x runs from -4 to 302, which is 103 columns.
std::string touchMap(const KeyMetrics& metrics) {
  constexpr double step = 3;
  const Size panel = KeyLayout::panelSize(metrics);
  std::ostringstream out;
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << panel.width + 2 * margin
      << "\" height=\"" << panel.height + 2 * margin << "\">\n";
  for (double y = -4; y <= panel.height + 4; y += step) {
    for (double x = -4; x <= panel.width + 4; x += step) {
      // The cell takes the colour of its top left corner, so a border between two keys can appear
      // up to 3 points too far right or down.
      const auto slot = KeyLayout::slot({x, y}, metrics);
      rect(out, {{x, y}, {step, step}},
           slot ? "fill:" + slotColour(slot->ordinal()) : std::string("fill:#fff"));
    }
  }
  // The outlines come after the cells, which would otherwise cover them; they show how far a key's
  // touch area reaches beyond its frame.
  for (const Rect& frame : KeyLayout::frames(metrics)) {
    rect(out, frame, "fill:none;stroke:#000;stroke-width:0.5");
  }
  out << "</svg>\n";
  return out.str();
}

} // namespace

bool writeKeyboardPictures(const std::filesystem::path& folder) {
  bool written = true;
  std::vector<KeyMetrics> mapped; // one touch map for each set of metrics
  for (const Scene& scene : scenes()) {
    const KeyboardFrames frames = KeyboardGeometry::compute(scene.input);
    written =
        writeFile(folder / (scene.name + ".svg"), framesPicture(scene.input, frames)) && written;
    // Scenes with equal metrics would give the same map, so only the first of them gets one, under
    // its own name. A scene without a touch file shares the map of an earlier scene.
    if (std::find(mapped.begin(), mapped.end(), frames.metrics) == mapped.end()) {
      mapped.push_back(frames.metrics);
      written =
          writeFile(folder / (scene.name + "-touch.svg"), touchMap(frames.metrics)) && written;
    }
  }
  return written;
}

} // namespace tessel::review
