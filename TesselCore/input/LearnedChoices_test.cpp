/*
 * Exercises the store through its public calls: recording and its limits, canonical matching,
 * pruning at the cap, reordering of candidates and the JSON form. Moments are small hand-picked
 * numbers, so each test fixes the order of age itself and needs no clock. Decoding JSON also
 * serves to set up states that would take too many calls to record, such as a count at its
 * maximum.
 */
#include "TesselCore/input/LearnedChoices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "TesselCore/input/CandidateTexts_test.h"

namespace tessel {
namespace {

using testing_candidates::engineList;
using testing_candidates::Texts;
using testing_candidates::textsOf;

Texts itemTexts(const LearnedChoices& choices, std::string_view reading) {
  Texts texts;
  for (const auto& item : choices.items(reading)) {
    texts.push_back(item.text);
  }
  return texts;
}

TEST(LearnedChoices, KeepsTheThreeLatestChoicesMostRecentFirst) {
  LearnedChoices choices;
  choices.record("", "A", Moment{1});
  choices.record("かき", "", Moment{1});
  choices.record("かき", "A", Moment{NAN});
  EXPECT_TRUE(choices.isEmpty());

  for (const char* text : {"A", "B", "C", "D"}) {
    // The moment is the list's size before the call, so A, B, C and D get 0, 1, 2 and 3. D makes a
    // fourth item and A, the oldest, falls off.
    choices.record("かき", text, Moment{static_cast<double>(choices.items("かき").size())});
  }
  EXPECT_EQ(itemTexts(choices, "かき"), (Texts{"D", "C", "B"}));
  // B is last in the list at this point. Choosing it again moves it to the front with count 2, and
  // nothing falls off because the list does not grow.
  choices.record("かき", "B", Moment{10});
  EXPECT_EQ(itemTexts(choices, "かき"), (Texts{"B", "D", "C"}));
  EXPECT_EQ(choices.items("かき")[0], (LearnedChoices::Item{"B", 2, Moment{10}}));

  LearnedChoices repeated;
  for (int time = 1; time <= 5; ++time) {
    repeated.record("はし", "橋", Moment{static_cast<double>(time)});
  }
  // Five commits of one text leave one item, with the count and the moment of the fifth.
  ASSERT_EQ(repeated.items("はし").size(), 1u);
  EXPECT_EQ(repeated.items("はし")[0], (LearnedChoices::Item{"橋", 5, Moment{5}}));
}

// A reading is found by its canonical form and kept as first written; so is a choice.
TEST(LearnedChoices, ReadingsAndTextsMatchCanonically) {
  LearnedChoices choices;
  choices.record("か\u3099く", "学", Moment{1});
  // The first call wrote が as か plus the combining mark U+3099, this one as a single character.
  // Both have the same NFC key, so the second call raises the count and leaves the first spelling
  // in place.
  choices.record("がく", "学", Moment{2});
  ASSERT_EQ(choices.entries().size(), 1u);
  EXPECT_EQ(choices.entries().begin()->second.reading, "か\u3099く");
  EXPECT_EQ(choices.items("がく")[0].count, 2);
}

TEST(LearnedChoices, CountsSaturate) {
  auto decoded = decodeJson<LearnedChoices>(
      R"({"items":{"き":[{"text":"木","count":9223372036854775807,"last":0}]}})");
  ASSERT_TRUE(decoded);
  decoded->record("き", "木", Moment{1});
  EXPECT_EQ(decoded->items("き")[0].count, std::numeric_limits<std::int64_t>::max());
}

TEST(LearnedChoices, PrunesTheReadingChosenLongestAgoBeyond3000) {
  LearnedChoices choices;
  for (int index = 0; index < 3000; ++index) {
    // Reading 0 is the oldest choice although its reading does not sort first.
    const double time = index == 0 ? -1.0 : index;
    choices.record("r" + std::to_string(index), "x", Moment{time});
  }
  // Exactly 3,000 readings is still within the cap, so even r0, at moment -1, remains.
  EXPECT_EQ(choices.entries().size(), 3000u);
  EXPECT_FALSE(choices.items("r0").empty());

  // The 3,001st reading pushes out one: r0 at -1 goes, and r1 at 1 is now the oldest.
  choices.record("r3000", "x", Moment{5000});
  EXPECT_EQ(choices.entries().size(), 3000u);
  EXPECT_TRUE(choices.items("r0").empty());
  EXPECT_FALSE(choices.items("r1").empty());

  // A later choice for an old reading saves it from the next prune.
  choices.record("r1", "y", Moment{6000});
  // r1 was moved to 6000 just before, which leaves r2, at moment 2, as the oldest and the one to
  // go.
  choices.record("r3001", "x", Moment{6001});
  EXPECT_FALSE(choices.items("r1").empty());
  EXPECT_TRUE(choices.items("r2").empty());
}

TEST(LearnedChoices, ApplyPutsRememberedChoicesFirst) {
  LearnedChoices choices;
  // The moments rise with each call, so the remembered order is 加味, 紙, 髪, the reverse of the
  // calls.
  choices.record("かみ", "髪", Moment{1});
  choices.record("かみ", "紙", Moment{2});
  choices.record("かみ", "加味", Moment{3});

  const struct {
    const char* name;
    std::vector<ConversionCandidate> candidates;
    Texts expected;
  } cases[] = {
      {"engine offers all", engineList({"神", "紙", "髪", "加味"}, 2), {"加味", "紙", "髪", "神"}},
      {"engine lacks some", engineList({"神", "紙"}, 2), {"加味", "紙", "髪", "神"}},
      {"empty list", {}, {"加味", "紙", "髪"}},
      // A candidate covering only か that spells 加味's first character is kept; one spelling
      // a remembered text gives way to the whole-reading candidate.
      {"shorter reading count",
       [] {
         auto list = engineList({"神", "紙"}, 2);
         list.insert(list.begin(), ConversionCandidate("加味", 1, 7));
         list.emplace_back("加", 1, 8);
         return list;
       }(),
       {"加味", "紙", "髪", "神", "加"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto applied = choices.apply(c.candidates, "かみ");
    EXPECT_EQ(textsOf(applied), c.expected);
    for (const auto& candidate : applied) {
      // Only 加 may keep a reading count of 1. This proves that the 加味 in front covers the whole
      // reading and is not the shorter one that headed the engine's list.
      EXPECT_EQ(candidate.readingCount == 2, candidate.text != "加");
    }
  }

  const auto applied = choices.apply(engineList({"神", "紙"}, 2), "かみ");
  // The engine list lacks 加味 and 髪, so those two are made, while 紙 between them is the engine's
  // own candidate with all its fields intact.
  EXPECT_EQ(applied[0].engineIndex, ConversionCandidate::notFromEngine);
  EXPECT_FALSE(applied[0].isPrediction);
  EXPECT_FALSE(applied[0].isClause);
  EXPECT_EQ(applied[1], engineList({"神", "紙"}, 2)[1]);
  EXPECT_EQ(applied[2].engineIndex, ConversionCandidate::notFromEngine);

  const auto unknown = engineList({"B", "A"}, 2);
  EXPECT_EQ(choices.apply(unknown, "べつ"), unknown);
}

TEST(LearnedChoices, JsonIsStrictAndRoundTrips) {
  LearnedChoices choices;
  choices.record("か\u3099く", "学", Moment{1.5});
  choices.record("き", "木", Moment{-3});
  choices.record("き", "気", Moment{4});
  const auto text = encodeJson(choices);
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("か\u3099く"), std::string::npos);
  // Equality compares the entries only; the order by latest choice is not part of it.
  EXPECT_EQ(decodeJson<LearnedChoices>(*text), choices);

  // In turn: no items member, an array in place of the object, an item without its last moment, a
  // fractional count, and a number as text.
  const char* failing[] = {
      R"({})",
      R"({"items":[]})",
      R"({"items":{"き":[{"text":"木","count":1}]}})",
      R"({"items":{"き":[{"text":"木","count":1.5,"last":0}]}})",
      R"({"items":{"き":[{"text":7,"count":1,"last":0}]}})",
      // The same reading twice, once composed and once not.
      R"({"items":{"がく":[],"か\u3099く":[]}})",
  };
  for (const char* stored : failing) {
    SCOPED_TRACE(stored);
    EXPECT_EQ(decodeJson<LearnedChoices>(stored), std::nullopt);
  }

  // A stored empty list counts as chosen in the distant past: it goes first at the cap.
  std::string many = R"({"items":{"空":[])";
  for (int index = 0; index < 3000; ++index) {
    many += ",\"r" + std::to_string(index) + R"(":[{"text":"x","count":1,"last":0}])";
  }
  many += "}}";
  auto full = decodeJson<LearnedChoices>(many);
  ASSERT_TRUE(full);
  // Loading does not prune, so all 3,001 readings are there until the next record.
  EXPECT_EQ(full->entries().size(), 3001u);
  // r0 is already known, so this adds no reading, yet the prune still runs and removes the one
  // above the cap.
  full->record("r0", "y", Moment{1});
  EXPECT_EQ(full->entries().size(), 3000u);
  EXPECT_FALSE(full->entries().contains("空"));
}

} // namespace
} // namespace tessel
