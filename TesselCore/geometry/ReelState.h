#pragma once
// What the two side columns beside the keys show while the user arranges them, and the choices
// of the reel picker for each side. The choices keep at least one side on keys.

#include <vector>

#include "TesselCore/geometry/LeftSide.h"

namespace tessel {

enum class ReelSide { left, right };

struct ReelState {
  LeftSide left = LeftSide::keys;
  LeftSide right = LeftSide::keys;

  // What the side shows.
  LeftSide item(ReelSide side) const;
  // The reel's choices for the side: keys first when open or when the side shows keys, then
  // none, candidates, numbers, edit, clips, emoji. Buttons are never offered.
  std::vector<LeftSide> ring(ReelSide side, bool open) const;
  // The state after the user picked the content on the side. Content other than keys puts keys
  // on the other side; keys on a side showing content x leave an other side that shows keys on
  // keys when open and give it x when closed (the sides swap).
  ReelState picking(LeftSide content, ReelSide side, bool open) const;

  bool operator==(const ReelState&) const = default;
};

} // namespace tessel
