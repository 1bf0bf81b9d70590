/*
 * Pins down how the usage record learns from commits, forgets, merges, answers queries and turns
 * into JSON. Most tests build a record through absorb or seed, change it, and then compare its
 * usages, including their order, with values worked out by hand. Expected context keys come either
 * from contextKeys itself or, to check that function, from fixed numbers and a separate byte-wise
 * hash. The last two tests cover the JSON text: one fixes what is accepted, the other holds the
 * direct reader and printer to the results of the document path.
 */
#include "TesselCore/input/UsageFeatures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace tessel {
namespace {

using Keys = std::vector<std::uint32_t>;
using EventSource = TypingEvent::Source;

// The default context gives five keys: two pairs and the last character from 今日は, one pair and the
// first character from です. Tests that list weights rely on that number and on the left side's keys
// coming first.
TypingEvent commit(std::string reading, std::string text, double at,
                   EventSource source = EventSource::typed, std::string_view left = "今日は",
                   std::string_view right = "です") {
  return TypingEvent(std::move(reading), std::move(text), left, right, Moment{at}, source, {});
}

// FNV-1a over bytes, the textbook way, to compare with the scalar-wise keys.
std::uint32_t byteFnv(std::string_view text) {
  // Works for expected keys only where the text is ASCII, since there a character and its byte are
  // the same number; unsigned arithmetic wraps modulo 2^32 as the hash needs.
  std::uint32_t hash = 2166136261u;
  for (const char byte : text) {
    // Without the cast a UTF-8 byte above 127 could be negative where char is signed, and its sign
    // bits would flip the upper part of the hash.
    hash ^= static_cast<unsigned char>(byte);
    hash *= 16777619u;
  }
  return hash;
}

// Keeps the order of the usages, so a comparison with its result checks the ranking as well as the
// contents.
std::vector<std::string> textsOf(std::span<const UsageFeatures::Usage> usages) {
  std::vector<std::string> texts;
  for (const auto& usage : usages) {
    texts.push_back(usage.text);
  }
  return texts;
}

TEST(UsageFeatures, ContextKeysPairTheCharactersWithinTheSentence) {
  // Hand-computed FNV-1a over the scalars of "pennard1L明日", "pennard1L日の", "pennard1Eの ".
  constexpr std::uint32_t leftAkebi = 4282205819u;
  constexpr std::uint32_t leftHiNo = 1561387801u;
  constexpr std::uint32_t endNo = 2196962163u;

  // A key's text is the prefix, a letter and two characters: L and R for pairs on the left and
  // right, E for the last character on the left plus a space, S for a space plus the first on the
  // right. A sentence end cuts the side, so "a\nb" leaves b alone, which makes an E key but no
  // pair.
  const struct {
    const char* left;
    const char* right;
    Keys expected;
  } cases[] = {
      {"今日は。明日の", "", {leftAkebi, leftHiNo, endNo}},
      {"", "", {}},
      {"今日は。", "", {}},
      {"明日の", "。", {leftAkebi, leftHiNo, endNo}},
      {"ab", "", {byteFnv("pennard1Lab"), byteFnv("pennard1Eb ")}},
      {"", "xy!z", {byteFnv("pennard1Rxy"), byteFnv("pennard1S x")}},
      {"a\nb", "c?d", {byteFnv("pennard1Eb "), byteFnv("pennard1S c")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.left) + "|" + c.right);
    EXPECT_EQ(UsageFeatures::contextKeys(c.left, c.right), c.expected);
  }
  // For characters beyond ASCII the keys hash scalars, not UTF-8 bytes, so the two results must
  // differ here.
  EXPECT_NE(leftAkebi, byteFnv("pennard1L明日"));

  // Twelve characters on the left (11 pairs and the last), six on the right (5 pairs and the
  // first), with the windows cut at the sentence ends nearest the word.
  const auto keys = UsageFeatures::contextKeys("終わり！0123456789abcdefgh", "ABCDEFGH？続き");
  // Eighteen characters follow ！, and the last twelve start at 6, hence the first pair 67. Indices
  // 0 to 10 are the left pairs, 11 the last left character, 12 to 16 the right pairs AB to EF, and
  // 17 the first right character.
  ASSERT_EQ(keys.size(), 18u);
  EXPECT_EQ(keys[0], byteFnv("pennard1L67"));
  EXPECT_EQ(keys[11], byteFnv("pennard1Eh "));
  EXPECT_EQ(keys[16], byteFnv("pennard1REF"));
  EXPECT_EQ(keys[17], byteFnv("pennard1S A"));
  // Equal pairs give equal keys, not merged here.
  EXPECT_EQ(UsageFeatures::contextKeys("ああああ", "").size(), 4u);
}

TEST(UsageFeatures, AbsorbWeighsTypedAndPlacedCommits) {
  UsageFeatures features;
  features.absorb(commit("きょう", "今日", 1));
  features.absorb(commit("きょう", "今日", 2));
  ASSERT_EQ(features.usages("きょう").size(), 1u);
  const auto& usage = features.usages("きょう")[0];
  EXPECT_EQ(usage.count, 2.0);
  EXPECT_EQ(usage.last, Moment{2});
  EXPECT_EQ(usage.keys, UsageFeatures::contextKeys("今日は", "です"));
  // The two commits share one context of distinct keys, so each key was met twice at weight 1.
  for (const float weight : usage.weights) {
    EXPECT_EQ(weight, 2.0f);
  }

  // A placed commit adds half of a typed one, 2 + 0.5. Its moment 0 lies before the stored 2, and
  // last never moves back.
  features.absorb(commit("きょう", "今日", 0, EventSource::aiPlaced));
  EXPECT_EQ(features.usages("きょう")[0].count, 2.5);
  EXPECT_EQ(features.usages("きょう")[0].last, Moment{2});

  // Comparing with a copy of the whole record shows that an ignored event leaves no trace. The
  // four are ignored for being undone, for an empty reading, for an empty text and for a moment
  // that is not a number.
  const UsageFeatures before = features;
  auto undone = commit("きょう", "今日", 3);
  undone.undone = true;
  for (const auto& ignored :
       {undone, commit("", "今日", 3), commit("きょう", "", 3), commit("きょう", "京", NAN)}) {
    features.absorb(ignored);
    EXPECT_EQ(features, before);
  }
  EXPECT_EQ(features.usageCount(), 1);
}

TEST(UsageFeatures, RetractTakesBackWhatAbsorbTaught) {
  UsageFeatures features;
  const auto typed = commit("きょう", "今日", 1);
  features.absorb(typed);
  features.retract(typed);
  // A count that falls to zero takes the usage with it, and the reading leaves with its last
  // usage.
  EXPECT_TRUE(features.isEmpty());
  EXPECT_EQ(features.usageCount(), 0);

  features.absorb(typed);
  features.absorb(commit("きょう", "京", 2));
  // A placed commit takes back half, from the keys of its own context only; an undone event is
  // retracted all the same, and nothing is reordered.
  auto placed = commit("きょう", "今日", 5, EventSource::aiPlaced, "今日は", "。");
  placed.undone = true;
  features.retract(placed);
  // 京 leads because it was used at 2 and 今日 at 1; the retraction at moment 5 does not count as a
  // use.
  ASSERT_EQ(textsOf(features.usages("きょう")), (std::vector<std::string>{"京", "今日"}));
  const auto& usage = features.usages("きょう")[1];
  EXPECT_EQ(usage.count, 0.5);
  EXPECT_EQ(usage.keys, UsageFeatures::contextKeys("今日は", "です"));
  // The retracted context ends at 。 on the right, so it has only the three left keys, which go
  // from 1 to 0.5. The two keys of です keep their full weight.
  EXPECT_EQ(usage.weights, (std::vector<float>{0.5f, 0.5f, 0.5f, 1.0f, 1.0f}));
  EXPECT_EQ(features.usageCount(), 2);

  // Taking a whole commit from a count of 0.5 leaves nothing, so 今日 goes. The two calls after it
  // name an unknown text and an unknown reading and must change nothing.
  features.retract(commit("きょう", "今日", 6));
  EXPECT_EQ(textsOf(features.usages("きょう")), (std::vector<std::string>{"京"}));
  features.retract(commit("きょう", "共", 6));
  features.retract(commit("あす", "明日", 6));
  EXPECT_EQ(features.usageCount(), 1);
}

TEST(UsageFeatures, RetractLowersKeyWeightsNotBelowZero) {
  UsageFeatures features;
  features.absorb(commit("きょう", "今日", 1, EventSource::typed, "あい", ""));
  features.absorb(commit("きょう", "今日", 2, EventSource::typed, "う", ""));
  // The keys of あい start at 1 and the count at 2. The placed retraction leaves 0.5 and 1.5; the
  // typed one would bring the weights to -0.5, so they stop at 0 while the count reaches 0.5. A
  // key at weight 0 keeps its place in the list.
  features.retract(commit("きょう", "今日", 3, EventSource::aiPlaced, "あい", ""));
  features.retract(commit("きょう", "今日", 3, EventSource::typed, "あい", ""));
  const auto& usage = features.usages("きょう")[0];
  EXPECT_EQ(usage.keys, (Keys{UsageFeatures::contextKeys("あい", "")[0],
                              UsageFeatures::contextKeys("あい", "")[1],
                              UsageFeatures::contextKeys("う", "")[0]}));
  EXPECT_EQ(usage.weights, (std::vector<float>{0.0f, 0.0f, 1.0f}));
  EXPECT_DOUBLE_EQ(usage.count, 0.5);
}

TEST(UsageFeatures, AThirteenthTextDropsTheOldest) {
  UsageFeatures features;
  for (int index = 0; index < 12; ++index) {
    // The first text recorded is not the oldest.
    const double at = index == 3 ? -1.0 : index;
    features.absorb(commit("かん", "漢" + std::to_string(index), at));
  }
  // The new text's moment 0.5 is later than 漢3 at -1 and 漢0 at 0, so being new does not make it
  // the one to go; 漢3 is dropped although three texts were recorded before it.
  features.absorb(commit("かん", "漢12", 0.5));
  const auto texts = textsOf(features.usages("かん"));
  ASSERT_EQ(texts.size(), 12u);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "漢3"), 0);
  EXPECT_EQ(texts.front(), "漢11"); // reordered by latest use once trimmed
  EXPECT_EQ(features.usageCount(), 12);
}

TEST(UsageFeatures, AThirtyThirdKeyDropsTheLastAddedOfTheLowestWeights) {
  const std::string_view leftA = "abcdefghijkl", rightA = "mnopqr";
  const std::string_view leftB = "ABCDEFGHIJKL", rightB = "MNO";
  const auto keysA = UsageFeatures::contextKeys(leftA, rightA);
  const auto keysB = UsageFeatures::contextKeys(leftB, rightB);
  // Twelve characters on the left give 12 keys and six on the right give 6, so context A has 18;
  // context B has 12 + 3 = 15. Upper and lower case keep the two sets apart, and together they
  // pass the cap of 32 by exactly one.
  ASSERT_EQ(keysA.size() + keysB.size(), 33u);

  UsageFeatures features;
  features.absorb(commit("き", "木", 1, EventSource::typed, leftA, rightA));
  features.absorb(commit("き", "木", 2, EventSource::typed, leftA, rightA));
  features.absorb(commit("き", "木", 3, EventSource::typed, leftB, rightB));
  // A's keys weigh 2 after two commits and B's weigh 1, so the choice falls among B's, and the
  // last of them goes.
  Keys expected = keysA;
  expected.insert(expected.end(), keysB.begin(), keysB.end() - 1);
  const auto& usage = features.usages("き")[0];
  EXPECT_EQ(usage.keys, expected);
  EXPECT_EQ(usage.weights.size(), 32u);
  EXPECT_EQ(usage.weights.front(), 2.0f);
  EXPECT_EQ(usage.weights.back(), 1.0f);

  // Among equal weights the key added last goes, wherever it stands.
  UsageFeatures placedLater;
  placedLater.absorb(commit("き", "木", 1, EventSource::typed, leftB, rightB));
  // Now B's keys weigh 1 and A's, from a placed commit, 0.5. The lowest weights belong to A, whose
  // last key is dropped.
  placedLater.absorb(commit("き", "木", 2, EventSource::aiPlaced, leftA, rightA));
  Keys expectedLater = keysB;
  expectedLater.insert(expectedLater.end(), keysA.begin(), keysA.end() - 1);
  EXPECT_EQ(placedLater.usages("き")[0].keys, expectedLater);
}

TEST(UsageFeatures, BeyondTwentyThousandUsagesWholeReadingsGoOldestFirst) {
  UsageFeatures features;
  for (int reading = 0; reading < 2000; ++reading) {
    for (int text = 0; text < 10; ++text) {
      // Reading 7's latest use is the oldest; readings 0 and 1 tie after it.
      const double at = reading == 7 ? -5.0 - text : reading < 2 ? -1.0 : reading + text;
      features.seed("r" + std::to_string(reading), "t" + std::to_string(text), 1, Moment{at});
    }
  }
  ASSERT_EQ(features.usageCount(), 20000);
  features.absorb(commit("新しい", "新", 10000));
  // The absorb makes 20001, one over the cap, and r7 leaves with its ten texts rather than with
  // one: 20001 - 10 = 19991.
  EXPECT_EQ(features.usageCount(), 19991);
  EXPECT_TRUE(features.usages("r7").empty());
  EXPECT_EQ(features.usages("r0").size(), 10u);

  // Ten more pass the cap once more: of the two readings tied for oldest, the one whose reading
  // sorts first leaves.
  for (int text = 1; text <= 10; ++text) {
    features.absorb(commit("新しい", "新" + std::to_string(text), 10000 + text));
  }
  EXPECT_EQ(features.usageCount(), 19991);
  EXPECT_TRUE(features.usages("r0").empty());
  EXPECT_EQ(features.usages("r1").size(), 10u);
}

TEST(UsageFeatures, SeedAddsOnlyAnUnknownText) {
  UsageFeatures features;
  features.seed("あめ", "雨", 4, Moment{1});
  // The text is known by now, so neither the higher count nor the later moment is taken over.
  features.seed("あめ", "雨", 9, Moment{2});
  features.seed("あめ", "飴", 2, Moment{3});
  // Seeded usages are ordered by latest use too: 飴 at 3 stands before 雨 at 1, despite its lower
  // count.
  ASSERT_EQ(textsOf(features.usages("あめ")), (std::vector<std::string>{"飴", "雨"}));
  EXPECT_EQ(features.usages("あめ")[1].count, 4.0);
  EXPECT_EQ(features.usages("あめ")[1].last, Moment{1});
  EXPECT_TRUE(features.usages("あめ")[1].keys.empty());
}

TEST(UsageFeatures, MergeKeepsTheLaterUsageAndHonoursTheLaterClearing) {
  UsageFeatures mine;
  mine.absorb(commit("あめ", "雨", 5));
  mine.absorb(commit("あめ", "雨", 6));
  mine.absorb(commit("あめ", "飴", 1));
  mine.absorb(commit("かさ", "傘", 2));
  UsageFeatures theirs;
  // This usage is later, at 8 against 6, but has a count of 0.5 against 2. The merge takes it
  // whole, so counts are neither added nor compared.
  theirs.absorb(commit("あめ", "雨", 8, EventSource::aiPlaced));
  theirs.absorb(commit("か\u3099く", "学", 9));

  UsageFeatures merged = mine;
  merged.merge(theirs);
  ASSERT_EQ(textsOf(merged.usages("あめ")), (std::vector<std::string>{"雨", "飴"}));
  EXPECT_EQ(merged.usages("あめ")[0], theirs.usages("あめ")[0]);
  // Found by the composed spelling although it was absorbed with a combining mark: lookups go by
  // NFC form, while the entry keeps the spelling it came with.
  EXPECT_EQ(merged.usages("がく").size(), 1u);
  EXPECT_EQ(merged.entries().at("がく").reading, "か\u3099く");
  EXPECT_EQ(merged.usageCount(), 4);

  // After a clearing at 4, an older copy brings back only what was used at 4 or later.
  UsageFeatures cleared;
  cleared.removeAll(Moment{4});
  EXPECT_TRUE(cleared.isEmpty());
  cleared.merge(mine);
  EXPECT_EQ(cleared.resetAt(), Moment{4});
  // Of the older copy's usages only 雨, last used at 6, survives the clearing at 4; 飴 at 1 and 傘 at
  // 2 are gone, and かさ is left without usages.
  EXPECT_EQ(textsOf(cleared.usages("あめ")), (std::vector<std::string>{"雨"}));
  EXPECT_TRUE(cleared.usages("かさ").empty());
  EXPECT_EQ(cleared.usageCount(), 1);

  // On equal moments the first met (this record's) stays.
  UsageFeatures same = mine;
  UsageFeatures twin;
  twin.seed("かさ", "傘", 7, Moment{2});
  same.merge(twin);
  EXPECT_EQ(same.usages("かさ")[0], mine.usages("かさ")[0]);
}

TEST(UsageFeatures, ScoresAgainstTheDistinctQueryKeys) {
  UsageFeatures features;
  features.absorb(commit("き", "木", 1, EventSource::typed, "あい", ""));
  features.absorb(commit("き", "木", 2, EventSource::typed, "あい", ""));
  features.absorb(commit("き", "気", 3, EventSource::typed, "", ""));
  const auto keys = UsageFeatures::contextKeys("あい", ""); // L(あ,い), E(い)
  // The repeated key counts once and 12345 matches nothing, which makes two distinct query keys
  // with one hit. Both commits gave that key weight 1, so the score is log(1 + 2) / 2.
  const Keys query = {keys[0], keys[0], 12345u};
  const auto scored = features.scored("き", query);
  ASSERT_EQ(scored.size(), 2u);
  // The result keeps the order of latest use and is not sorted by score: 気, used at 3, comes first
  // with 0.
  EXPECT_EQ(scored[0].usage.text, "気");
  EXPECT_EQ(scored[0].score, 0.0);
  EXPECT_DOUBLE_EQ(scored[1].score, std::log(3.0) / 2);
  // No query keys means a score of 0, not a division by zero.
  EXPECT_EQ(features.scored("き", Keys{})[1].score, 0.0);
  EXPECT_TRUE(features.scored("ぎ", query).empty());
}

TEST(UsageFeatures, CompletionsOfLongerReadingsByCountThenRecency) {
  UsageFeatures features;
  features.seed("とうきょう", "東京", 3, Moment{1});
  features.seed("とうきょうと", "東京都", 3, Moment{2});
  features.seed("とうほく", "東北", 5, Moment{0});
  features.seed("とう", "塔", 9, Moment{0});
  features.seed("→とう", "到", 9, Moment{0});
  features.seed("いとう", "伊藤", 9, Moment{0});

  const auto names = [](const std::vector<UsageFeatures::Completion>& completions) {
    std::vector<std::string> texts;
    for (const auto& completion : completions) {
      texts.push_back(completion.reading + "=" + completion.usage.text);
    }
    return texts;
  };
  // 東北 leads with count 5; the other two tie at 3, and the later moment puts 東京都 first. Left out
  // are とう itself, which is not longer than the prefix, いとう, which does not begin with it, and the
  // reading that starts with an arrow.
  EXPECT_EQ(names(features.completions("とう", 10)),
            (std::vector<std::string>{"とうほく=東北", "とうきょうと=東京都", "とうきょう=東京"}));
  EXPECT_EQ(names(features.completions("とう", 1)), (std::vector<std::string>{"とうほく=東北"}));
  // One character is too short a prefix, even though several readings begin with it.
  EXPECT_TRUE(features.completions("と", 10).empty());
  EXPECT_TRUE(features.completions("とう", 0).empty());
  EXPECT_TRUE(features.completions("とうきょうと", 10).empty());
  EXPECT_TRUE(features.completions("→と", 10).empty());

  // A prefix whose bytes begin a reading but end inside one of its characters.
  UsageFeatures accented;
  accented.seed("とうい\u0301き", "X", 1, Moment{0});
  // い and the combining accent form one character, so とうい would stop halfway through it. The
  // prefix とう ends on a boundary and still finds the reading.
  EXPECT_TRUE(accented.completions("とうい", 10).empty());
  EXPECT_EQ(accented.completions("とう", 10).size(), 1u);
}

TEST(UsageFeatures, NameHintsFromLatinAndKatakanaSpellings) {
  UsageFeatures features;
  features.seed("あいふぉん", "iPhone", 1, Moment{1});
  features.seed("あいふぉん", "アイフォン", 3, Moment{1});
  features.seed("あいふぉん", "愛フォン", 2, Moment{1});
  features.seed("すみす", "スミス", 1, Moment{1});
  features.seed("すみす", "すみす", 1, Moment{1});
  features.seed("たなか", "田中", 5, Moment{1});     // kanji only
  features.seed("えぬ", "N", 5, Moment{1});          // two characters
  features.seed("→あいふぉん", "Max", 5, Moment{1}); // a prediction
  features.seed("ぐーぐる", "Google", 5, Moment{1}); // not heard

  // Both すみす and あいふぉん occur inside the heard text, so a reading need not fill it. The spellings
  // of あいふぉん come by count, 3, 2 and 1; 愛フォン passes although it mixes kanji with katakana, while
  // すみす written just like its reading gives no hint.
  const auto hints = features.nameHints("すみすさんのあいふぉん", 10);
  const std::vector<NameHints::Hint> expected = {
      {"あいふぉん", "アイフォン"},
      {"あいふぉん", "愛フォン"},
      {"あいふぉん", "iPhone"},
      {"すみす", "スミス"},
  };
  EXPECT_EQ(hints, expected);
  EXPECT_EQ(features.nameHints("すみすさんのあいふぉん", 2).size(), 2u);
  EXPECT_TRUE(features.nameHints("", 10).empty());
  EXPECT_TRUE(features.nameHints("すみす", 0).empty());
}

TEST(UsageFeatures, JsonIsStrictAndRoundTrips) {
  UsageFeatures features;
  features.absorb(commit("きょう", "今日", 1.5));
  features.absorb(commit("か\u3099く", "学", 2, EventSource::aiPlaced));
  features.seed("あめ", "雨", 3, Moment{-4});
  // The clearing at -10 lies before the earliest usage, at -4, so the merge drops nothing and
  // three usages remain to be counted below.
  features.merge([] {
    UsageFeatures cleared;
    cleared.removeAll(Moment{-10});
    return cleared;
  }());
  const auto text = encodeJson(features);
  ASSERT_TRUE(text);
  const auto decoded = decodeJson<UsageFeatures>(*text);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(*decoded, features);
  EXPECT_EQ(decoded->usageCount(), 3);
  // The text carries the reading as it was spelt, not the NFC form it is keyed by.
  EXPECT_NE(text->find("か\u3099く"), std::string::npos);

  // Wraps one usage in an otherwise good record, so that the usage alone decides whether the text
  // reads.
  const auto withUsage = [](const char* usage) {
    return std::string(R"({"resetAt":0,"entries":{"き":[)") + usage + "]}}";
  };
  // 4294967295 is the largest key 32 bits can hold; the list below has the next number, which must
  // fail.
  EXPECT_TRUE(decodeJson<UsageFeatures>(
      withUsage(R"({"text":"木","count":1.5,"last":0,"keys":[4294967295],"weights":[0.5]})")));
  const std::string failing[] = {
      R"({"entries":{}})",
      R"({"resetAt":0})",
      withUsage(R"({"text":"木","count":1,"last":0,"keys":[1,2],"weights":[1]})"),
      withUsage(R"({"text":"木","count":1,"last":0,"keys":[1],"weights":[]})"),
      withUsage(R"({"text":"木","count":1,"last":0,"keys":[4294967296],"weights":[1]})"),
      withUsage(R"({"text":"木","count":1,"last":0,"keys":[-1],"weights":[1]})"),
      withUsage(R"({"text":"木","count":1,"last":0,"keys":[1],"weights":[1e39]})"),
      withUsage(R"({"text":"木","count":"1","last":0,"keys":[],"weights":[]})"),
      withUsage(R"({"text":"木","count":1,"last":0,"keys":[]})"),
      R"({"resetAt":0,"entries":{"がく":[],"か\u3099く":[]}})",
  };
  for (const auto& stored : failing) {
    SCOPED_TRACE(stored);
    EXPECT_EQ(decodeJson<UsageFeatures>(stored), std::nullopt);
  }
}

// The record's text is written and read without a document; it must stay the text and the
// verdict of the document path, including names given twice and members out of order.
TEST(UsageFeatures, JsonWithoutDocumentMatchesTheDocumentPath) {
  UsageFeatures features;
  // The tab, the quote and the control character need escaping, so the printer's escapes are
  // compared too.
  features.absorb(commit("きょう", "今日\t\"\x01", 1.5));
  features.absorb(commit("か\u3099く", "学", 2, EventSource::aiPlaced));
  features.absorb(commit("か\u3099く", "学", 3, EventSource::aiPlaced, "", "ab"));
  // Takes back the placed commit before it, which leaves the keys of "ab" in the list at weight 0,
  // so zero weights are printed as well.
  features.retract(commit("か\u3099く", "学", 4, EventSource::aiPlaced, "", "ab"));
  features.seed("あめ", "雨", 3, Moment{-4.25});
  features.seed("Zz", "\xff", 1, Moment{1e300});
  ASSERT_EQ(encodeJson(features), serializeJson(JsonValue<UsageFeatures>::write(features)));
  // 0.1 has no exact float, so its digits depend on the way from text to float and back to text;
  // 300 is a weight written without a fraction.
  const auto odd = decodeJson<UsageFeatures>(
      R"({"resetAt":0,"entries":{"き":[{"text":"木","count":1,"last":0,"keys":[7,8],)"
      R"("weights":[0.1,300]}]}})");
  ASSERT_TRUE(odd);
  EXPECT_EQ(encodeJson(*odd), serializeJson(JsonValue<UsageFeatures>::write(*odd)));

  // A complete, good usage. It is put twice into one list below, where neither copy replaces the
  // other: list elements have no names, so only the member rule for equal names does not apply to
  // them.
  const std::string usage = R"({"text":"木","count":1,"last":0,"keys":[1],"weights":[1]})";
  // Repeated names come with the bad value first and with the good one first, because the last
  // must decide: entries 5 and then {} reads, {} and then [] does not. Others put known names at
  // the wrong level, nest values where scalars belong, or break the syntax, as the lone surrogate
  // and the trailing x do.
  const std::string texts[] = {
      R"({"entries":5,"resetAt":0,"entries":{}})",
      R"({"entries":{},"resetAt":0,"entries":[]})",
      R"({"resetAt":null,"entries":{}})",
      R"({"resetAt":0,"entries":{},"x":[{"y":[1,{}]}]})",
      R"({"resetAt":0,"entries":{"き":[5],"き":[]}})",
      R"({"resetAt":0,"entries":{"き":[],"き":[5]}})",
      R"({"resetAt":0,"entries":{"き":{}}})",
      R"({"resetAt":0,"entries":{"き":[{"text":1,"count":1,"last":0,"keys":[],"weights":[],"text":"a"}]}})",
      R"({"resetAt":0,"entries":{"き":[{"text":"a","count":1,"last":0,"keys":[],"weights":[],"count":null}]}})",
      R"({"resetAt":0,"entries":{"き":[{"weights":[2.5],"keys":[1.0],"last":0,"count":1e400,"text":"a"}]}})",
      R"({"resetAt":0,"entries":{"き":[{"weights":[2.5],"keys":[1.0],"last":0,"count":1,"text":"a","extra":{"keys":"x"}}]}})",
      R"({"resetAt":0,"entries":{"き":[{"weights":[[]],"keys":[1],"last":0,"count":1,"text":"a"}]}})",
      R"({"resetAt":0,"entries":{"き":[)" + usage + "," + usage + R"(],"か":[]}})",
      R"([])",
      R"({"resetAt":0,"entries":{}} x)",
      R"({"resetAt":0,"entries":{"\ud800":[]}})",
      R"({"resetAt":"x","entries":{},"resetAt":1})",
      R"({"resetAt":0,"x":{"entries":5,"resetAt":null},"entries":{}})",
      R"({"resetAt":0,"entries":{"が":[],"が":[],"か\u3099":[]}})",
      R"({"resetAt":0,"entries":{"き":[{"text":"a","count":1,"last":0,"keys":[1],"weights":[1],"keys":{}}]}})",
  };
  for (const auto& text : texts) {
    SCOPED_TRACE(text);
    const auto json = parseJson(text);
    // The expected verdict is computed by the document path and not written down per case, so a
    // text that fails to parse and one that parses but is no record both expect nullopt, and an
    // accepted one must give an equal record.
    const auto expected = json ? JsonValue<UsageFeatures>::read(*json) : std::nullopt;
    EXPECT_EQ(decodeJson<UsageFeatures>(text), expected);
  }
}

} // namespace
} // namespace tessel
