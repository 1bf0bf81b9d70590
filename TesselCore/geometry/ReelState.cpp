/*
 * Works out what the reel picker offers for a side and which state a pick leads to. Nothing
 * changes in place: picking edits a copy and returns it, and each result has at least one side on
 * keys.
 */
#include "TesselCore/geometry/ReelState.h"

namespace tessel {

LeftSide ReelState::item(ReelSide side) const {
  return side == ReelSide::left ? left : right;
}

std::vector<LeftSide> ReelState::ring(ReelSide side, bool open) const {
  std::vector<LeftSide> choices;
  if (open || item(side) == LeftSide::keys) {
    choices.push_back(LeftSide::keys);
  }
  for (const LeftSide content : {LeftSide::none, LeftSide::candidates, LeftSide::numbers,
                                 LeftSide::edit, LeftSide::clips, LeftSide::emoji}) {
    choices.push_back(content);
  }
  return choices;
}

ReelState ReelState::picking(LeftSide content, ReelSide side, bool open) const {
  ReelState result = *this;
  LeftSide& self = side == ReelSide::left ? result.left : result.right;
  LeftSide& other = side == ReelSide::left ? result.right : result.left;
  // The other side's content is dropped here: from {keys, clips}, emoji on the left gives {emoji,
  // keys}.
  if (content != LeftSide::keys) {
    self = content;
    other = LeftSide::keys;
    return result;
  }
  // Copied before self is overwritten, because the swap below still needs the old content.
  const LeftSide shown = self;
  if (shown == LeftSide::keys) {
    return result;
  }
  self = LeftSide::keys;
  // An other side with content of its own keeps it: {emoji, clips} with keys picked on the left
  // gives {keys, clips}.
  if (other == LeftSide::keys && !open) {
    other = shown;
  }
  return result;
}

} // namespace tessel
