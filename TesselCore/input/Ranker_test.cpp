/*
 * Checks the ranker through its public functions, on small hand-built candidate lists. Most tests
 * fill a Lists fixture, which feeds the same lists, reading and weights to both Ranker::score, for
 * merged entries and their features, and Ranker::arrange, for the final order. The early tests use
 * weights under which the rank in the normal list decides, so merging, gaps, removal and placement
 * show up one at a time. A later test runs the tuned weights over the whole path, and the last
 * ones call the text and sum helpers directly.
 */
#include "TesselCore/input/Ranker.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

#include "TesselCore/input/CandidateOrder.h"

namespace tessel {
namespace {

using Ranker::Features;
using Ranker::Input;
using Ranker::Scored;
using Ranker::Source;

// One part-of-speech id fills both lcid and rcid. The default 10 lies outside the proper noun
// range, so a token counts as a proper noun only when a test passes an id such as 1290.
ClauseToken token(const char* word, std::int64_t rubyCount, float value = 0,
                  std::int64_t lcid = 10) {
  return {.word = word, .rubyCount = rubyCount, .lcid = lcid, .rcid = lcid, .value = value};
}

// Without a value the input adds nothing to a gap table, so tests that leave it out see a
// normalGap of 0 as long as no other normal input has one.
Input input(const char* text, std::int64_t readingCount, std::vector<ClauseToken> tokens = {},
            std::optional<float> value = std::nullopt) {
  return {text, readingCount, std::move(tokens), value};
}

// Only the rank of the normal list counts, and no entry is moved to a slot.
RankWeights normalOnly() {
  RankWeights weights;
  weights.normal = 1;
  weights.fixed = 0;
  weights.fixedRank = 0;
  weights.asTypedWord = 0;
  weights.fixedSlot = 0;
  return weights;
}

// The default reading is one character long, so an input with readingCount 1 converts all of it.
// Tests change the fields they need before calling score or arrange, which read them afresh on
// each call.
struct Lists {
  std::vector<Input> normal;
  std::vector<Input> neural;
  std::vector<Input> context;
  std::vector<Input> fixed;
  const char* reading = "か";
  bool digitContext = false;
  RankWeights weights = normalOnly();

  std::vector<Scored> score() const {
    return Ranker::score(normal, neural, context, fixed, reading,
                         CandidateOrder::kanaForms(reading), digitContext, weights);
  }
  std::vector<Source> arrange() const {
    return Ranker::arrange(normal, neural, context, fixed, reading,
                           CandidateOrder::kanaForms(reading), digitContext, weights);
  }
};

// Merged texts are distinct, so the first match is the only one. The pointer leads into the
// caller's vector: keep that vector in a variable, since a temporary would leave it dangling.
const Scored* entry(const std::vector<Scored>& entries, std::string_view text) {
  for (const Scored& scored : entries) {
    if (scored.text == text) {
      return &scored;
    }
  }
  return nullptr;
}

TEST(Ranker, FourEmptyListsGiveAnEmptyOrder) {
  EXPECT_TRUE(Lists{}.arrange().empty());
}

TEST(Ranker, MergeTakesRankWeightsAtFirstPositionsAndTheFirstSource) {
  Lists lists;
  // The second A takes no rank: C stands fourth but is the third distinct text, hence 1/3. The
  // fixed list counts differently, by position: D is dropped for its reading length, yet C after
  // it still gets 1/2.
  lists.normal = {input("A", 1), input("B", 1), input("A", 1), input("C", 1)};
  lists.neural = {input("X", 1), input("B", 1, {token("B", 1)})};
  lists.fixed = {input("D", 2), input("C", 1)};
  const auto entries = lists.score();
  ASSERT_EQ(entries.size(), 4u) << "A, B, C, X: the fixed D converts another reading length";
  EXPECT_EQ(entries[0].features.normal, 1.0f);
  EXPECT_EQ(entries[1].features.normal, 0.5f);
  EXPECT_EQ(entries[2].text, "C");
  EXPECT_EQ(entries[2].features.normal, 1.0f / 3.0f);
  EXPECT_EQ(entries[2].features.fixedRank, 0.5f) << "rank counts the skipped D";
  EXPECT_EQ(entries[2].features.fixed, 0.0f);

  EXPECT_EQ(entries[1].source, Source::normal(1));
  EXPECT_EQ(entries[1].features.neural, 0.5f);
  // Only the neural B carries a token, so an empty token list proves that the merge kept the input
  // it met first.
  EXPECT_TRUE(entries[1].input.tokens.empty()) << "the normal list's input";
}

TEST(Ranker, GapsComeFromTheFirstValuedInputAndMissingTextsGetTheCap) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  Lists lists;
  lists.normal = {input("A", 1), input("W", 1)};
  // The best finite value is A's -2; the infinity of E does not count. B takes its first value,
  // -5, for a gap of 3, though its second would give 0. C is 18 behind and capped at 8. D and E
  // have no finite value and W is not in this list, so they get the cap as well.
  lists.context = {input("A", 1, {}, -2.0f),  input("B", 1, {}, -5.0f), input("B", 1, {}, -2.0f),
                   input("C", 1, {}, -20.0f), input("D", 1, {}, nan),   input("E", 1, {}, inf)};

  const auto noDigits = lists.score();
  for (const Scored& scored : noDigits) {
    EXPECT_EQ(scored.features.digitGap, 0.0f) << scored.text;
  }
  lists.digitContext = true;
  const auto digits = lists.score();
  const struct {
    const char* text;
    float gap;
  } cases[] = {{"A", 0}, {"W", 8}, {"B", 3}, {"C", 8}, {"D", 8}, {"E", 8}};
  for (const auto& c : cases) {
    ASSERT_NE(entry(digits, c.text), nullptr) << c.text;
    EXPECT_EQ(entry(digits, c.text)->features.digitGap, c.gap) << c.text;
    EXPECT_EQ(entry(digits, c.text)->features.normalGap, 0.0f) << "no valued normal input";
  }

  // digitContext is still true here, so the zeros come from the lack of a finite value and not
  // from the switch tested above.
  lists.context = {input("A", 1, {}, nan), input("B", 1, {}, -inf)};
  for (const Scored& scored : lists.score()) {
    EXPECT_EQ(scored.features.digitGap, 0.0f) << "no finite value, no table: " << scored.text;
  }
}

TEST(Ranker, FixedCandidatesGiveWayToEngineTextsThatDifferOnlyInVoicing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    const char* name;
    std::optional<float> fixedValue;
    std::optional<float> normalValue;
    bool removed;
  } cases[] = {
      {"equal value", -5.0f, -5.0f, true},
      {"fixed valued higher", -4.0f, -5.0f, false},
      {"fixed without value", std::nullopt, -5.0f, false},
      {"engine without value", -5.0f, std::nullopt, false},
      {"engine value not a number", -5.0f, nan, false},
  };
  for (const auto& c : cases) {
    Lists lists;
    // The two texts differ only in the voicing mark. The fixed one goes only if both values are
    // finite and the engine's is at least as high, so a tie removes it.
    lists.normal = {input("が", 1, {}, c.normalValue)};
    lists.fixed = {input("か", 1, {}, c.fixedValue)};
    const auto order = lists.arrange();
    const std::vector<Source> expected = c.removed
                                             ? std::vector{Source::normal(0)}
                                             : std::vector{Source::normal(0), Source::fixed(0)};
    EXPECT_EQ(order, expected) << c.name;
  }
}

TEST(Ranker, PlacementMovesJapaneseFirstThenThePredictionAndFixedSlots) {
  // Conversions of a 2-character reading, and a prediction covering 3.
  const auto conversion = [](const char* text) { return input(text, 2, {token(text, 2)}); };
  // The token covers 3 reading characters while the reading has 2; that surplus makes this a
  // prediction.
  const auto prediction = input("海老", 2, {token("海老", 3)});
  // Slots count from 1, and 0 turns a move off. In the first case the prediction goes from fourth
  // to second and the rest keep their order. In the last, only the first Japanese text is lifted
  // to the front; the ASCII words stay ahead of the other one.
  const struct {
    const char* name;
    std::vector<Input> normal;
    std::vector<Input> fixed;
    std::int64_t predictionSlot;
    std::int64_t fixedSlot;
    std::vector<Source> order;
  } cases[] = {
      {"prediction to slot 2",
       {conversion("江"), conversion("絵"), conversion("柄"), prediction},
       {},
       2,
       0,
       {Source::normal(0), Source::normal(3), Source::normal(1), Source::normal(2)}},
      {"prediction already second",
       {conversion("江"), prediction, conversion("絵"), input("海老天", 2, {token("海老天", 4)})},
       {},
       2,
       0,
       {Source::normal(0), Source::normal(1), Source::normal(2), Source::normal(3)}},
      {"slot beyond the list",
       {conversion("江"), prediction},
       {},
       2,
       0,
       {Source::normal(0), Source::normal(1)}},
      {"fixed slot 0 moves nothing",
       {conversion("江"), conversion("絵")},
       {input("エビ", 2)},
       0,
       0,
       {Source::normal(0), Source::normal(1), Source::fixed(0)}},
      {"fixed to slot 2",
       {conversion("江"), conversion("絵")},
       {input("エビ", 2)},
       0,
       2,
       {Source::normal(0), Source::fixed(0), Source::normal(1)}},
      {"ASCII words first",
       {input("ebi", 2), input("EBI", 2), conversion("海老"), conversion("江")},
       {},
       0,
       0,
       {Source::normal(2), Source::normal(0), Source::normal(1), Source::normal(3)}},
  };
  for (const auto& c : cases) {
    Lists lists;
    lists.reading = "えび";
    lists.normal = c.normal;
    lists.fixed = c.fixed;
    lists.weights.predictionSlot = c.predictionSlot;
    lists.weights.fixedSlot = c.fixedSlot;
    EXPECT_EQ(lists.arrange(), c.order) << c.name;
  }
}

TEST(Ranker, ScoresThatAreNotNumbersSortLast) {
  // An infinite weight makes every entry without that feature score 0 × ∞, not a number.
  Lists lists;
  // The neural entry scores infinity and leads. The two normal entries score NaN, which compares
  // false with everything, so they need their own rule to sort last; between themselves they keep
  // merge order.
  lists.weights.neural = std::numeric_limits<float>::infinity();
  lists.normal = {input("江", 1), input("絵", 1)};
  lists.neural = {input("柄", 1)};
  EXPECT_EQ(lists.arrange(),
            (std::vector{Source::neural(0), Source::normal(0), Source::normal(1)}));
}

// Every feature of a 4-character reading, with the tuned weights, against a hand computation.
TEST(Ranker, TunedScoresMatchAHandComputation) {
  Lists lists;
  lists.reading = "きょうは";
  lists.weights = RankWeights::tuned();
  // The best value is -1, so the gaps are 0, 1, 2 and 3, and 8 for the input without a value.
  // Tokens covering 4 + 2 characters of a 4-character reading give predChars 2, and a readingCount
  // of 2 makes the candidate partial.
  lists.normal = {
      input("今日は", 4, {token("今日", 3, -5), token("は", 1, -1)}, -1.0f),
      input("京葉", 4, {token("京葉", 4, -6, 1290)}, -2.0f),
      input("今日派", 4, {token("今日", 3, -5), token("派", 1, -20)}, -3.0f),
      input("今日はっ", 4, {token("今日は", 4), token("っ", 2)}),
      input("きょ", 2, {token("きょ", 2)}, -4.0f),
  };
  lists.neural = {
      input("今日は", 4, {token("今日", 3), token("は", 1)}),
      input("今日は晴", 4, {token("今日は晴", 5)}),
  };
  lists.context = {input("京です", 4, {token("京", 2), token("です", 2)}, -1.0f)};
  lists.fixed = {input("キョウハ", 4)};

  // Rows stand in merge order, since the loop below compares by index. For きょ the sum is 1.5 / 5 -
  // 3 = -2.7: its gap of 3 costs nothing because the tuned gap weight is 0.
  const struct {
    const char* text;
    Features features;
    float score;
  } cases[] = {
      {"今日は", {.normal = 1, .neural = 1, .neuralTop = 1, .exactWord = 1}, 2.8f},
      {"京葉", {.normal = 0.5f, .normalGap = 1, .exactWord = 1, .properNoun = 1}, -0.05f},
      {"今日派",
       {.normal = 1.0f / 3, .normalGap = 2, .exactWord = 1, .rareWord = 1, .junk = 1},
       -2.1f},
      {"今日はっ", {.normal = 0.25f, .normalGap = 8, .predChars = 2, .tsuEnd = 1}, -6.625f},
      {"きょ", {.normal = 0.2f, .normalGap = 3, .partial = 1}, -2.7f},
      {"今日は晴", {.neural = 0.5f, .normalGap = 8, .predChars = 1, .longerWord = 1}, 0.05f},
      {"京です", {.context = 1, .normalGap = 8, .exactWord = 1, .finished = 1}, 0.3f},
      {"キョウハ",
       {.normalGap = 8,
        .exactWord = 1,
        .kanaAsIs = 1,
        .fixed = 1,
        .fixedRank = 1,
        .asTypedWord = 1},
       -0.4f},
  };
  const auto entries = lists.score();
  ASSERT_EQ(entries.size(), std::size(cases));
  for (std::size_t index = 0; index < entries.size(); ++index) {
    EXPECT_EQ(entries[index].text, cases[index].text);
    EXPECT_EQ(entries[index].features, cases[index].features) << cases[index].text;
    // The float sum cancels, so the decimal hand result is met within a rounding step.
    EXPECT_NEAR(entries[index].score, cases[index].score, 1e-6) << cases[index].text;
  }
  // By score alone the fixed entry, at -0.4, would be fifth and the prediction, at 0.05, third
  // behind the context entry at 0.3. Placement lifts the fixed entry to second and puts the
  // prediction ahead of the context entry.
  EXPECT_EQ(lists.arrange(), (std::vector{Source::normal(0), Source::fixed(0), Source::neural(1),
                                          Source::context(0), Source::normal(1), Source::normal(2),
                                          Source::normal(4), Source::normal(3)}));
}

TEST(Ranker, TextTests) {
  EXPECT_TRUE(Ranker::isDigitTail("abc1"));
  EXPECT_FALSE(Ranker::isDigitTail("abc"));
  EXPECT_FALSE(Ranker::isDigitTail("１"));
  EXPECT_FALSE(Ranker::isDigitTail(""));

  // Only one kind of run is taken, so "12あ" gives just the kana. In the last case the combining
  // accent joins the 1 into one character that is no longer an ASCII digit, which leaves the tail
  // empty.
  const struct {
    const char* text;
    const char* tail;
  } tails[] = {{"", ""},         {"no.1234567", "234567"}, {"a12", "12"}, {"あいうえお", "うえお"},
               {"漢字", ""},     {"漢字で", "で"},         {"カナ", ""},  {"12あ", "あ"},
               {"あ1\u0301", ""}};
  for (const auto& c : tails) {
    EXPECT_EQ(Ranker::contextTail(c.text), c.tail) << c.text;
  }

  // The threshold of -100 is out of reach, so the count of two single-kanji tokens decides alone.
  EXPECT_TRUE(Ranker::isBroken(input("漢字", 2, {token("漢", 1), token("字", 1)}), -100));
  EXPECT_TRUE(Ranker::isBroken(input("字です", 3, {token("字", 1, -9), token("です", 2)}), -8));
  EXPECT_FALSE(Ranker::isBroken(input("字です", 3, {token("字", 1, -7), token("です", 2)}), -8));
  // 0 is below the threshold of 1, yet the input is not broken: a token value of 0, the helper's
  // default, does not trigger the threshold.
  EXPECT_FALSE(Ranker::isBroken(input("字です", 3, {token("字", 1, 0), token("です", 2)}), 1));
  EXPECT_FALSE(Ranker::isBroken(input("漢", 1, {token("漢", 1)}), 1));

  EXPECT_FALSE(Ranker::isProperNoun(1287));
  EXPECT_TRUE(Ranker::isProperNoun(1288));
  EXPECT_TRUE(Ranker::isProperNoun(1294));
  EXPECT_FALSE(Ranker::isProperNoun(1295));
}

TEST(Ranker, TotalSumsInAFixedOrder) {
  const RankWeights& tuned = RankWeights::tuned();
  // With every feature at 1 the total is the plain sum of the weights, so a changed tuned weight
  // needs a new expected value here.
  const Features ones{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  // 1.5 + 0.1 + 1.5 + 0.3 - 1 + 0 + 0 + 1 - 1 - 3 - 3 - 0.3 - 0.1 - 0.5 - 2 - 0.3 + 3 + 0.3 - 1
  EXPECT_FLOAT_EQ(Ranker::total(ones, tuned), -4.5f);
  EXPECT_EQ(Ranker::total(Features{}, tuned), 0.0f);
}

} // namespace
} // namespace tessel
