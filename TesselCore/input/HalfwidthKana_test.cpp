/*
 * Checks the conversion alone through a table of readings, then the placing of its result in lists
 * built by engineList. The second argument of engineList is the number of reading characters each
 * candidate covers, which decides whether a katakana candidate counts as a match.
 */
#include "TesselCore/input/HalfwidthKana.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "TesselCore/input/CandidateTexts_test.h"

namespace tessel {
namespace {

using testing_candidates::engineList;
using testing_candidates::Texts;
using testing_candidates::textsOf;

// A voiced kana becomes two scalars, so the four of "がっこう" give five. The decomposed "が" is
// refused although it is canonically equal to the precomposed one, because the reading is checked
// scalar by scalar.
TEST(HalfwidthKana, FormSplitsSoundMarksAndRefusesWhatHasNoHalfWidth) {
  const struct {
    const char* reading;
    std::optional<std::string> form;
  } cases[] = {
      {"かな", "ｶﾅ"},
      {"がっこう", "ｶﾞｯｺｳ"},
      {"ぱーてぃー", "ﾊﾟ\uFF70ﾃｨ\uFF70"},
      {"ゔ", "ｳﾞ"},
      {"を", "ｦ"},
      {"か\u3099", std::nullopt}, // a separate combining mark is no hiragana scalar
      {"", std::nullopt},
      {"ー", std::nullopt},
      {"ーー", std::nullopt},
      {"ゕ", std::nullopt},
      {"ゖ", std::nullopt},
      {"ゎ", std::nullopt},
      {"ゐ", std::nullopt},
      {"あゑ", std::nullopt},
      {"カナ", std::nullopt},
      {"かa", std::nullopt},
      {"漢", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HalfwidthKana::form(c.reading), c.form) << c.reading;
  }
}

TEST(HalfwidthKana, PlacesTheFormAfterTheKatakanaCandidate) {
  const auto placed = HalfwidthKana::place(engineList({"仮名", "カナ", "かな"}, 2), "かな");
  EXPECT_EQ(textsOf(placed), (Texts{"仮名", "カナ", "ｶﾅ", "かな"}));
  // The added candidate covers both reading characters and carries -1, the value place passes as
  // notFromEngine.
  EXPECT_EQ(placed[2], ConversionCandidate("ｶﾅ", 2, -1));
}

TEST(HalfwidthKana, ComparesCandidateTextsCanonically) {
  // The reading converts to a precomposed "ガス", which matches the decomposed candidate only after
  // normalisation; that candidate keeps its own spelling.
  EXPECT_EQ(textsOf(HalfwidthKana::place(engineList({"仮名", "カ\u3099ス", "がす"}, 2), "がす")),
            (Texts{"仮名", "カ\u3099ス", "ｶﾞｽ", "がす"}));
}

TEST(HalfwidthKana, AppendsWhenNoKatakanaCandidateCoversTheReading) {
  EXPECT_EQ(textsOf(HalfwidthKana::place(engineList({"仮名", "かな"}, 2), "かな")),
            (Texts{"仮名", "かな", "ｶﾅ"}));
  // A katakana candidate for part of the reading only does not count.
  EXPECT_EQ(textsOf(HalfwidthKana::place(engineList({"カナ", "仮名"}, 1), "かな")),
            (Texts{"カナ", "仮名", "ｶﾅ"}));
}

TEST(HalfwidthKana, LeavesTheListAloneWhenTheFormCannotOrNeedNotBeAdded) {
  const struct {
    const char* name;
    Texts texts;
    const char* reading;
  } cases[] = {
      {"already offered", {"仮名", "ｶﾅ", "カナ"}, "かな"},
      {"empty list", {}, "かな"},
      {"long-vowel marks only", {"ー", "－"}, "ーー"},
      {"Latin letter", {"kana"}, "kana"},
      {"katakana reading", {"カナ"}, "カナ"},
  };
  for (const auto& c : cases) {
    const auto list = engineList(c.texts, 2);
    // Compares whole candidates, not just their texts, so a changed reading count would fail too.
    EXPECT_EQ(HalfwidthKana::place(list, c.reading), list) << c.name;
  }
}

} // namespace
} // namespace tessel
