/*
 * Exercises the per-posture preferences against an in-memory suite. Some values go in through
 * save() and others as raw text, so the tests pin the key spelling and the stored words as well as
 * the round trip. JapaneseMethod is checked beside it because it is kept per posture too, but
 * resolves a missing value differently.
 */
#include "TesselCore/input/RomajiState.h"

#include <gtest/gtest.h>

#include "TesselCore/base/MemorySuite.h"
#include "TesselCore/input/JapaneseMethod.h"

namespace tessel {
namespace {

TEST(RomajiState, KeysNameThePosture) {
  // The keys are spelled out instead of built from the prefix constant, because a changed key
  // would leave preferences already stored unread.
  EXPECT_EQ(romajiStateKey(RomajiPosture::closedLandscape), "tessel.romajiState.closedLandscape");
  EXPECT_EQ(japaneseMethodKey(RomajiPosture::openPortrait), "tessel.japaneseMethod.openPortrait");
}

TEST(RomajiState, SavedStatesLoadPerPosture) {
  MemorySuite defaults;
  EXPECT_EQ(loadRomajiState(defaults, RomajiPosture::closed), RomajiState::latin);
  EXPECT_TRUE(save(RomajiState::kana, defaults, RomajiPosture::openLandscape));
  EXPECT_EQ(defaults.string("tessel.romajiState.openLandscape"), "kana");
  EXPECT_EQ(loadRomajiState(defaults, RomajiPosture::openLandscape), RomajiState::kana);
  // The kana saved for openLandscape must not show up in the other open posture.
  EXPECT_EQ(loadRomajiState(defaults, RomajiPosture::openPortrait), RomajiState::latin);
  // A text that names no state, or a value of another type, reads as latin.
  defaults.set("tessel.romajiState.openLandscape", "Kana");
  EXPECT_EQ(loadRomajiState(defaults, RomajiPosture::openLandscape), RomajiState::latin);
  defaults.set("tessel.romajiState.openLandscape", true);
  EXPECT_EQ(loadRomajiState(defaults, RomajiPosture::openLandscape), RomajiState::latin);
}

TEST(RomajiState, OnlyTheSidewaysClosedPhoneFallsBackToTheClosedOne) {
  MemorySuite defaults;
  defaults.set("tessel.romajiState.closed", "kana");
  EXPECT_EQ(loadRomajiState(defaults, RomajiPosture::closedLandscape), RomajiState::kana);
  // The open postures ignore the closed phone's kana and go straight to the default.
  EXPECT_EQ(loadRomajiState(defaults, RomajiPosture::openLandscape), RomajiState::latin);
  EXPECT_EQ(loadRomajiState(defaults, RomajiPosture::openPortrait), RomajiState::latin);
  // Its own value wins, even one that names no state.
  defaults.set("tessel.romajiState.closedLandscape", "latin");
  EXPECT_EQ(loadRomajiState(defaults, RomajiPosture::closedLandscape), RomajiState::latin);
  defaults.set("tessel.romajiState.closedLandscape", "other");
  // "other" counts as present, so the closed phone's kana is not consulted and the failed parse
  // gives latin.
  EXPECT_EQ(loadRomajiState(defaults, RomajiPosture::closedLandscape), RomajiState::latin);

  // The method has no fallback between postures.
  EXPECT_TRUE(save(JapaneseMethod::romaji, defaults, RomajiPosture::closed));
  EXPECT_EQ(defaults.string("tessel.japaneseMethod.closed"), "romaji");
  EXPECT_EQ(loadJapaneseMethod(defaults, RomajiPosture::closed), JapaneseMethod::romaji);
  // The closed phone holds romaji here, yet its sideways posture still reads the default, flick.
  EXPECT_EQ(loadJapaneseMethod(defaults, RomajiPosture::closedLandscape), JapaneseMethod::flick);
  defaults.set("tessel.japaneseMethod.openPortrait", "Romaji");
  // Names match by exact case, so "Romaji" is not romaji.
  EXPECT_EQ(loadJapaneseMethod(defaults, RomajiPosture::openPortrait), JapaneseMethod::flick);
}

} // namespace
} // namespace tessel
