/*
 * Checks the reel's choices and the state after a pick. The first test compares whole rings, so
 * order counts as well as membership; the second runs a table of picks, each with its start state,
 * side, open flag and expected result.
 */
#include "TesselCore/geometry/ReelState.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

using L = LeftSide;

TEST(ReelState, RingOffersKeysWhenOpenOrShown) {
  const std::vector<L> base{L::none, L::candidates, L::numbers, L::edit, L::clips, L::emoji};
  std::vector<L> withKeys{L::keys};
  withKeys.insert(withKeys.end(), base.begin(), base.end());
  // The same state gives both answers: its left side shows emoji, so keys is missing while closed
  // and comes first once open.
  EXPECT_EQ((ReelState{L::emoji, L::keys}.ring(ReelSide::left, false)), base);
  EXPECT_EQ((ReelState{L::keys, L::emoji}.ring(ReelSide::left, false)), withKeys);
  EXPECT_EQ((ReelState{L::emoji, L::keys}.ring(ReelSide::left, true)), withKeys);
  EXPECT_EQ((ReelState{L::emoji, L::keys}.item(ReelSide::right)), L::keys);
}

TEST(ReelState, PickingKeepsOneSideOnKeys) {
  const struct {
    const char* name = nullptr;
    ReelState state;
    L content{};
    ReelSide side{};
    bool open = false;
    ReelState expected;
  } cases[] = {
      {"clips right", {L::keys, L::keys}, L::clips, ReelSide::right, false, {L::keys, L::clips}},
      {"emoji left", {L::keys, L::clips}, L::emoji, ReelSide::left, false, {L::emoji, L::keys}},
      {"keys swap closed",
       {L::emoji, L::keys},
       L::keys,
       ReelSide::left,
       false,
       {L::keys, L::emoji}},
      {"keys both open", {L::emoji, L::keys}, L::keys, ReelSide::left, true, {L::keys, L::keys}},
      {"keys other content",
       {L::emoji, L::clips},
       L::keys,
       ReelSide::left,
       false,
       {L::keys, L::clips}},
      {"keys already", {L::keys, L::clips}, L::keys, ReelSide::left, false, {L::keys, L::clips}},
  };
  // The two picks of keys from {emoji, keys} differ only in the open flag: closed moves emoji to
  // the right, open drops it. The case starting at {emoji, clips} has no side on keys, a state
  // that picking itself does not return.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.state.picking(c.content, c.side, c.open), c.expected);
  }
}

} // namespace
} // namespace tessel
