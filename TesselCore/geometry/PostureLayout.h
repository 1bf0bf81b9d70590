#pragma once
// Per-posture overrides of the layout settings; an absent field keeps the common setting.

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "TesselCore/base/JsonFields.h"
#include "TesselCore/geometry/BarItem.h"
#include "TesselCore/geometry/LeftSide.h"
#include "TesselCore/geometry/PanelSide.h"
#include "TesselCore/geometry/TwoHandsQwerty.h"

namespace tessel {

struct PostureLayout {
  std::optional<double> keyScale;       // width scale of the keys (key widths and gap)
  std::optional<double> keyHeightScale; // height scale of the key panel; absent: follows keyScale
  std::optional<bool> fullWidth;        // the panel spans the full width
  std::optional<PanelSide> side;
  std::optional<bool> twoHands; // applies in the open postures only
  std::optional<LeftSide> sideContent;
  std::optional<std::vector<BarItem>> bar; // the aux bar's buttons, in order
  std::optional<TwoHandsQwerty> qwerty;
  std::optional<bool> fullAlphabet;

  // The closed range (lowest, highest) to which scales are held wherever they are applied.
  static constexpr std::pair<double, double> keyScaleRange{0.75, 1.25};

  // A scale held to keyScaleRange; a value that is not a number becomes the lowest.
  static double clampedScale(double scale);

  // True when every field is absent.
  bool isEmpty() const;
  // keyHeightScale, else keyScale, else 1; not clamped.
  double resolvedHeightScale() const;
  // Sets the width scale (absent for 1) and keeps the resolved height scale as it was.
  void setWidthScale(double scale);
  // Sets the height scale, absent when it equals the width scale (or 1 without one).
  void setHeightScale(double scale);

  bool operator==(const PostureLayout&) const = default;
};

// JSON: an object of the present fields. Reading forgives each member on its own: one that is
// missing, of the wrong type or undecodable (a bar with one bad item included) leaves only that
// field absent. Only a value that is not an object fails.
template <>
inline constexpr auto jsonFields<PostureLayout> = std::tuple{
    field("keyScale", &PostureLayout::keyScale),
    field("keyHeightScale", &PostureLayout::keyHeightScale),
    field("fullWidth", &PostureLayout::fullWidth),
    field("side", &PostureLayout::side),
    field("twoHands", &PostureLayout::twoHands),
    field("sideContent", &PostureLayout::sideContent),
    field("bar", &PostureLayout::bar),
    field("qwerty", &PostureLayout::qwerty),
    field("fullAlphabet", &PostureLayout::fullAlphabet),
};
template <> inline constexpr FieldReading fieldReading<PostureLayout> = FieldReading::lenient;

// Posture layouts keyed by the raw name of a BuilderPosture.
using PostureLayouts = std::map<std::string, PostureLayout>;

} // namespace tessel
