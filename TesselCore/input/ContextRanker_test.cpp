#include "TesselCore/input/ContextRanker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TesselCore/input/CandidateTexts_test.h"

namespace tessel {
namespace {

using testing_candidates::engineList;
using testing_candidates::Texts;
using testing_candidates::textsOf;

constexpr double threshold = ContextRanker::defaultThreshold;

// A learnt usage whose score against the context "あい" (two keys) is `score`: one key with
// the weight that gives it.
struct Learnt {
  const char* text;
  double count;
  double last;
  double score = 0;
};

UsageFeatures featuresOf(const std::string& reading, const std::vector<Learnt>& usages) {
  const auto contextKey = UsageFeatures::contextKeys("あい", "")[0];
  Json list = Json::array();
  for (const auto& usage : usages) {
    Json keys = Json::array();
    Json weights = Json::array();
    if (usage.score > 0) {
      keys.push_back(contextKey);
      weights.push_back(std::expm1(usage.score * 2));
    }
    list.push_back({{"text", usage.text},
                    {"count", usage.count},
                    {"last", usage.last},
                    {"keys", keys},
                    {"weights", weights}});
  }
  const Json json = {{"entries", {{reading, list}}}, {"resetAt", 0}};
  return *JsonValue<UsageFeatures>::read(json);
}

std::vector<ConversionCandidate> ranked(const std::vector<ConversionCandidate>& candidates,
                                        const std::string& reading, const UsageFeatures& features,
                                        double cut = threshold) {
  return ContextRanker::rank(candidates, reading, "あい", "", features, cut);
}

TEST(ContextRanker, AnEmptyListForAnUnknownReadingStaysEmpty) {
  UsageFeatures features;
  features.seed("かんじへんかん", "漢字変換", 2, Moment{1});
  EXPECT_TRUE(ranked({}, "かんじ", features).empty());

  features.seed("かんじ", "幹事", 1, Moment{1});
  const auto filled = ranked({}, "かんじ", features);
  EXPECT_EQ(textsOf(filled), (Texts{"幹事", "漢字変換"}));
  EXPECT_EQ(filled[0].engineIndex, ConversionCandidate::notFromEngine);
  EXPECT_TRUE(filled[1].isPrediction);
  EXPECT_EQ(filled[1].fullReading, "かんじへんかん");
  EXPECT_EQ(filled[1].readingCount, 3);
}

TEST(ContextRanker, LearntWordsGoInAtThirdPlaceLowerCountFirst) {
  const auto features = featuresOf("き", {{"A", 3, 1}, {"B", 5, 1}, {"木", 9, 1}});
  const auto list = ranked(engineList({"木", "気", "黄", "機", "期"}, 1), "き", features);
  EXPECT_EQ(textsOf(list), (Texts{"木", "気", "A", "B", "黄", "機", "期"}));
  EXPECT_EQ(list[2], ConversionCandidate("A", 1, ConversionCandidate::notFromEngine));

  EXPECT_EQ(textsOf(ranked(engineList({"木"}, 1), "き", features)), (Texts{"木", "B", "A"}));
  EXPECT_EQ(textsOf(ranked({}, "き", features)), (Texts{"木", "B", "A"}));

  // Never more than three.
  const auto many =
      featuresOf("き", {{"A", 1, 1}, {"B", 2, 1}, {"C", 3, 1}, {"D", 4, 1}, {"E", 5, 1}});
  EXPECT_EQ(textsOf(ranked(engineList({"木", "気"}, 1), "き", many)),
            (Texts{"木", "気", "C", "D", "E"}));
}

TEST(ContextRanker, TheBestFitAboveTheThresholdGoesFirst) {
  const auto features = featuresOf("はし", {{"箸", 1, 1, 0.3}, {"端", 1, 1, 0}});
  const auto engine = engineList({"橋", "端", "箸"}, 2);
  const auto exactScore = features.scored("はし", UsageFeatures::contextKeys("あい", ""))[0].score;

  EXPECT_EQ(textsOf(ranked(engine, "はし", features)), (Texts{"箸", "橋", "端"}));
  EXPECT_EQ(textsOf(ranked(engine, "はし", features, exactScore)), (Texts{"橋", "端", "箸"}));
  EXPECT_EQ(textsOf(ranked(engine, "はし", features, std::nextafter(exactScore, 0.0))),
            (Texts{"箸", "橋", "端"}));

  // The first candidate converts only part of the reading: nothing moves.
  auto partial = engine;
  partial[0].readingCount = 1;
  EXPECT_EQ(textsOf(ranked(partial, "はし", features)), (Texts{"橋", "端", "箸"}));
  // Only a candidate covering the whole reading is moved.
  auto shortFit = engine;
  shortFit[2].readingCount = 1;
  EXPECT_EQ(textsOf(ranked(shortFit, "はし", features)), (Texts{"橋", "端", "箸"}));

  // With no context every score is 0: learnt words and completions still come, nothing moves.
  auto withCompletion = features;
  withCompletion.seed("はしる", "走る", 1, Moment{1});
  EXPECT_EQ(textsOf(ContextRanker::rank(engineList({"橋"}, 2), "はし", "", "", withCompletion,
                                        threshold)),
            (Texts{"橋", "走る", "箸", "端"}));
}

TEST(ContextRanker, ScoresWithinTheTieGoByCount) {
  const auto engine = engineList({"はし", "端", "箸", "橋"}, 2);
  const struct {
    const char* name;
    std::vector<Learnt> usages;
    const char* first;
  } cases[] = {
      {"0.30 and 0.27 tie: the higher count", {{"端", 1, 1, 0.30}, {"箸", 4, 1, 0.27}}, "箸"},
      {"0.30 and 0.24: the score", {{"端", 1, 1, 0.30}, {"箸", 4, 1, 0.24}}, "端"},
      {"tied counts: the later use", {{"端", 2, 1, 0.30}, {"箸", 2, 5, 0.28}}, "箸"},
      {"all equal: stored order", {{"端", 2, 5, 0.30}, {"箸", 2, 5, 0.30}}, "端"},
      // 橋 passes 端 by its later use; 箸 would pass 橋 by count but stops behind 端, which it
      // does not beat by score.
      {"the walk stops at the first pair not beaten",
       {{"端", 1, 1, 0.40}, {"橋", 1, 2, 0.36}, {"箸", 9, 1, 0.32}},
       "橋"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto list = ranked(engine, "はし", featuresOf("はし", c.usages));
    EXPECT_EQ(list[0].text, c.first);
  }
}

TEST(ContextRanker, CompletionsFillWhatLearntWordsLeave) {
  UsageFeatures features;
  features.seed("とうほく", "東北", 6, Moment{1});
  features.seed("とうきょう", "東京", 5, Moment{1});
  features.seed("とうきょうと", "東京都", 4, Moment{1});
  features.seed("とうだい", "灯台", 2, Moment{1});

  // Three completions, each later one right after the first candidate; one already offered is
  // not added again.
  const auto engine = engineList({"党", "東北"}, 2);
  const auto list = ranked(engine, "とう", features);
  EXPECT_EQ(textsOf(list), (Texts{"党", "東京都", "東京", "東北"}));
  EXPECT_TRUE(list[1].isPrediction);
  EXPECT_FALSE(list[1].isClause);
  EXPECT_EQ(list[1].fullReading, "とうきょうと");
  EXPECT_EQ(list[1].readingCount, 2);
  EXPECT_EQ(list[1].engineIndex, ConversionCandidate::notFromEngine);

  // A learnt word of the reading itself leaves room for two.
  features.seed("とう", "塔", 1, Moment{1});
  EXPECT_EQ(textsOf(ranked(engine, "とう", features)), (Texts{"党", "東京", "東北", "塔"}));

  // A one-character reading gets none.
  UsageFeatures single;
  single.seed("とうきょう", "東京", 5, Moment{1});
  single.seed("と", "都", 5, Moment{1});
  EXPECT_EQ(textsOf(ranked(engineList({"戸"}, 1), "と", single)), (Texts{"戸", "都"}));

  // Three learnt words leave no room.
  auto full = featuresOf("とう", {{"塔", 1, 1}, {"党", 1, 1}, {"等", 1, 1}});
  full.seed("とうきょう", "東京", 5, Moment{1});
  EXPECT_EQ(textsOf(ranked(engineList({"問う"}, 2), "とう", full)),
            (Texts{"問う", "塔", "等", "党"}));
}

} // namespace
} // namespace tessel
