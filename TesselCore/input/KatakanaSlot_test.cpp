/*
 * Checks the lift of the katakana candidate by comparing whole lists, so a wrong shift among the
 * other candidates fails as well as a wrong target. One test covers lists that must change, the
 * other lists that must come back equal.
 */
#include "TesselCore/input/KatakanaSlot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TesselCore/input/CandidateTexts_test.h"

namespace tessel {
namespace {

using testing_candidates::engineList;
using testing_candidates::Texts;
using testing_candidates::textsOf;

TEST(KatakanaSlot, LiftsAFarKatakanaCandidateToTheThirdPlace) {
  const Texts tenth = {"c0", "c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8", "テスト", "c10"};
  // The match is at index 9 and the target is index 2, so c2 to c8 each move down one and c10,
  // behind the match, stays.
  const auto placed = KatakanaSlot::place(engineList(tenth, 2), "てすと");
  EXPECT_EQ(textsOf(placed),
            (Texts{"c0", "c1", "テスト", "c2", "c3", "c4", "c5", "c6", "c7", "c8", "c10"}));
  EXPECT_EQ(placed[2].engineIndex, 9); // moved, not rebuilt

  // A decomposed voiced mark in the reading or in the candidate is the same katakana.
  EXPECT_EQ(
      textsOf(KatakanaSlot::place(engineList({"c0", "c1", "c2", "c3", "ガス"}, 2), "か\u3099す")),
      (Texts{"c0", "c1", "ガス", "c2", "c3"}));
  EXPECT_EQ(
      textsOf(KatakanaSlot::place(engineList({"c0", "c1", "c2", "c3", "カ\u3099ス"}, 2), "がす")),
      (Texts{"c0", "c1", "カ\u3099ス", "c2", "c3"}));
  EXPECT_EQ(
      textsOf(KatakanaSlot::place(engineList({"c0", "c1", "c2", "c3", "コーヒー"}, 2), "こーひー")),
      (Texts{"c0", "c1", "コーヒー", "c2", "c3"}));
}

TEST(KatakanaSlot, LeavesTheListAloneOtherwise) {
  const struct {
    const char* name;
    Texts texts;
    const char* reading;
  } cases[] = {
      {"second place stays", {"c0", "テスト", "c2", "c3"}, "てすと"},
      {"third place stays", {"c0", "c1", "テスト", "c3"}, "てすと"},
      {"one-character reading", {"c0", "c1", "c2", "c3", "ア"}, "あ"},
      {"no katakana candidate", {"c0", "c1", "c2", "c3"}, "てすと"},
      {"long-vowel marks only", {"c0", "c1", "c2", "ーー"}, "ーー"},
      {"Latin letter in the reading", {"c0", "c1", "c2", "テストa"}, "てすとa"},
      {"katakana reading", {"c0", "c1", "c2", "テスト"}, "テスト"},
      {"empty reading", {"c0", "c1", "c2", ""}, ""},
  };
  // Several lists hold a matching text below the third place, so only the check on the reading
  // keeps them unchanged. "ーー" passes that check but equals its own katakana.
  for (const auto& c : cases) {
    const auto list = engineList(c.texts, 2);
    // place() takes its list by value, so `list` still holds the original order to compare with.
    EXPECT_EQ(KatakanaSlot::place(list, c.reading), list) << c.name;
  }
}

} // namespace
} // namespace tessel
