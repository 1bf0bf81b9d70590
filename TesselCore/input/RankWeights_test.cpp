#include "TesselCore/input/RankWeights.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

TEST(RankWeights, TunedRoundTripsExactlyInShortestFloatForm) {
  for (const auto* weights : {&RankWeights::tuned(), &RankWeights::start()}) {
    const auto text = encodeJson(*weights);
    ASSERT_TRUE(text);
    EXPECT_EQ(decodeJson<RankWeights>(*text), *weights);
  }
  const auto text = encodeJson(RankWeights::tuned());
  EXPECT_NE(text->find(R"("neural":0.1,)"), std::string::npos) << *text;
  EXPECT_NE(text->find(R"("predictionSlot":2,)"), std::string::npos) << *text;
  EXPECT_EQ(parseJson(*text)->size(), 22u);
}

TEST(RankWeights, DecodingNeedsAll22MembersOfTheirKind) {
  const auto tunedJson = JsonValue<RankWeights>::write(RankWeights::tuned());
  const struct {
    const char* member;
    Json value; // null removes the member
  } cases[] =
      {
          {"fixedSlot", nullptr},  {"normal", nullptr},  {"predictionSlot", "2"},
          {"predictionSlot", 2.5}, {"rareBelow", "-13"}, {"junk", true},
          {"neural", 1e39}, // beyond float range: would be infinite in the ranker
      };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.member);
    Json json = tunedJson;
    if (c.value.is_null()) {
      json.erase(c.member);
    } else {
      json[c.member] = c.value;
    }
    EXPECT_EQ(JsonValue<RankWeights>::read(json), std::nullopt);
  }
  Json extra = tunedJson;
  extra["unknown"] = 1;
  EXPECT_EQ(JsonValue<RankWeights>::read(extra), RankWeights::tuned());
}

TEST(RankWeights, ShortConstructorTakesTheLastFourDefaults) {
  const auto& tuned = RankWeights::tuned();
  const RankWeights made(tuned.normal, tuned.neural, tuned.neuralTop, tuned.context, tuned.digitGap,
                         tuned.normalGap, tuned.predChars, tuned.partial, tuned.exactWord,
                         tuned.kanaAsIs, tuned.properNoun, tuned.rareWord, tuned.rareBelow,
                         tuned.junk, tuned.longerWord, tuned.finished, tuned.tsuEnd,
                         tuned.predictionSlot);
  EXPECT_EQ(made.fixed, -1.0f);
  EXPECT_EQ(made.fixedRank, 1.0f);
  EXPECT_EQ(made.asTypedWord, -1.0f);
  EXPECT_EQ(made.fixedSlot, 3);
  EXPECT_NE(made, tuned);

  RankWeights patched = made;
  patched.fixed = 0.0f;
  patched.fixedSlot = 2;
  EXPECT_EQ(patched, tuned);
}

} // namespace
} // namespace tessel
