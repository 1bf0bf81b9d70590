/*
 * Tests that weight sets survive the trip through JSON, that decoding rejects a missing or
 * mistyped member, and that members left out of an initialiser take their defaults. Both built-in
 * sets serve as sample data, so retuning them can require new expected values here.
 */
#include "TesselCore/input/RankWeights.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

TEST(RankWeights, TunedRoundTripsExactlyInShortestFloatForm) {
  for (const auto* weights : {&RankWeights::tuned(), &RankWeights::start()}) {
    const auto text = encodeJson(*weights);
    ASSERT_TRUE(text);
    // A failed decode gives nullopt, which never equals a set, so it fails here too.
    EXPECT_EQ(decodeJson<RankWeights>(*text), *weights);
  }
  const auto text = encodeJson(RankWeights::tuned());
  // 0.1f widened to double would print as 0.10000000149..., so this fails if weights are not
  // written as floats.
  EXPECT_NE(text->find(R"("neural":0.1,)"), std::string::npos) << *text;
  EXPECT_NE(text->find(R"("predictionSlot":2,)"), std::string::npos) << *text;
  // 19 feature weights plus rareBelow, predictionSlot and fixedSlot.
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
    // A fresh copy for each case, so just one member is wrong at a time.
    Json json = tunedJson;
    if (c.value.is_null()) {
      json.erase(c.member);
    } else {
      json[c.member] = c.value;
    }
    EXPECT_EQ(JsonValue<RankWeights>::read(json), std::nullopt);
  }
  // Unknown members are ignored, not rejected.
  Json extra = tunedJson;
  extra["unknown"] = 1;
  EXPECT_EQ(JsonValue<RankWeights>::read(extra), RankWeights::tuned());
}

TEST(RankWeights, SetsTakeTheDefaultsOfTheMembersTheyLeaveOut) {
  const RankWeights made{.normal = 1.5f, .tsuEnd = -1.0f, .predictionSlot = 2};
  EXPECT_EQ(made.neural, 0.0f);
  EXPECT_EQ(made.rareBelow, 0.0f);
  // The starting set names the first 18 members only; the tuned set moves fixed and fixedSlot.
  const auto& tuned = RankWeights::tuned();
  for (const auto* weights : {&made, &RankWeights::start(), &tuned}) {
    EXPECT_EQ(weights->fixedRank, 1.0f);
    EXPECT_EQ(weights->asTypedWord, -1.0f);
  }
  for (const auto* weights : {&made, &RankWeights::start()}) {
    EXPECT_EQ(weights->fixed, -1.0f);
    EXPECT_EQ(weights->fixedSlot, 3);
  }
  EXPECT_EQ(tuned.fixed, 0.0f);
  EXPECT_EQ(tuned.fixedSlot, 2);
}

} // namespace
} // namespace tessel
