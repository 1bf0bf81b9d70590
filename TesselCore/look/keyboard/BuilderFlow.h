#pragma once
// The rules of the design builder: which steps a phone model gets, which posture each step
// edits, which side-column contents it offers, what a choice does to the settings, which
// content is chosen now, whether a choice really shows on the screen, and the looks on offer.
// Pure: the settings come in by reference and changed copies go out.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "TesselCore/base/Geometry.h"
#include "TesselCore/geometry/BuilderPosture.h"
#include "TesselCore/geometry/DeviceKind.h"
#include "TesselCore/geometry/LeftSide.h"
#include "TesselCore/geometry/ModelKind.h"
#include "TesselCore/look/BuilderStep.h"
#include "TesselCore/look/GalleryDesign.h"
#include "TesselCore/settings/TesselSettings.h"

namespace tessel::BuilderFlow {

// A titled group of looks the builder offers.
struct LookGroup {
  std::string id;
  std::string name; // Japanese display text
  std::vector<GalleryDesign> designs;

  bool operator==(const LookGroup&) const = default;
};

// The side-column contents offered for the closed posture and for the open ones, in order.
inline constexpr std::array<LeftSide, 7> closedSides{
    LeftSide::emoji,      LeftSide::numbers, LeftSide::edit, LeftSide::clips,
    LeftSide::candidates, LeftSide::buttons, LeftSide::none,
};
inline constexpr std::array<LeftSide, 7> openSides{
    LeftSide::keys,  LeftSide::emoji,      LeftSide::numbers, LeftSide::edit,
    LeftSide::clips, LeftSide::candidates, LeftSide::none,
};

// The foldable gets all four steps; every other model the look and the closed side column.
std::vector<BuilderStep> steps(ModelKind model);
// The postures a step edits: none for the look, else the one of its side column.
std::vector<BuilderPosture> postures(BuilderStep step);
// The settings with the content stored in the layout of each of the step's postures (an open
// posture's layout also switches two-hands mode on); unchanged for the look step.
TesselSettings choosing(LeftSide content, BuilderStep step, const TesselSettings& settings);
// The content chosen now for the step: the posture layout's own choice, else keys for an open
// posture and the stored side content for the closed one; absent for the look step and for an
// open posture whose settings switch two-hands mode off.
std::optional<LeftSide> chosenSide(BuilderStep step, const TesselSettings& settings);
// Whether the keyboard would really show the content after choosing it, computed for a
// standard phone's screen (in points, either orientation) in the step's posture; true without
// computing on the foldable, for none, and for the look step.
bool fits(LeftSide content, BuilderStep step, const TesselSettings& settings, Size screen,
          DeviceKind deviceKind);

// The fourteen look groups: the simple designs, one group per draw style in gallery order (the
// style with each palette of its family), the classic designs. Built anew on each call.
std::vector<LookGroup> lookGroups();
// The designs of every look group, in group order.
std::vector<GalleryDesign> looks();

} // namespace tessel::BuilderFlow
