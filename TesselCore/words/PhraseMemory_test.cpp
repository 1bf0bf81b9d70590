#include "TesselCore/words/PhraseMemory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TesselCore/base/Scalars.h"
#include "TesselCore/words/EmojiCharacter.h"

namespace tessel {
namespace {

using Texts = std::vector<std::string>;

constexpr Moment t0{800'000'000};

// A learnable text of its own for each number (digits would make it unlearnable).
std::string nth(const char* head, int n) {
  return head + fromScalar(static_cast<char32_t>(U'\u4E00' + n));
}

TEST(PhraseMemory, RecordsFollowsAndOffersThemNext) {
  PhraseMemory memory;
  memory.record("ありがとう", "ありがとう", "はい", t0);
  memory.record("ありがとう", "ありがとう", "はい", t0 + 10);
  ASSERT_EQ(memory.pairs().size(), 1u);
  const std::vector<PhraseMemory::Follow> expected = {{"ありがとう", 2, t0 + 10}};
  EXPECT_EQ(memory.pairs().at("はい"), expected);
  EXPECT_EQ(memory.next("はい"), Texts{"ありがとう"});
  EXPECT_EQ(memory.next("いいえ"), Texts{});
  // The word was learned on both commits.
  EXPECT_EQ(memory.words(),
            (std::vector<PhraseMemory::Word>{{"ありがとう", "ありがとう", 2, t0 + 10}}));
}

TEST(PhraseMemory, LearnableTexts) {
  const struct {
    const char* text;
    bool learnable;
  } cases[] = {
      {"", false},
      {"OK", false},
      {"3時", false},
      {"\uFF12\uFF10", false},         // full-width digits
      {"\u2764\uFE0F", false},         // a heart with the emoji selector
      {"\U0001F600\U0001F431", false}, // emoji only
      {"よろしく\U0001F600", true},
      {"\uFF21\uFF22", true}, // full-width letters
      {"こんにちは、 世界！", true},
      {"\u2764", true}, // a text-style heart is no emoji character
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PhraseMemory::isLearnable(c.text), c.learnable) << c.text;
  }
}

TEST(PhraseMemory, UnlearnableTextsTeachNothing) {
  for (const char* text : {"OK", "3時", "\uFF12\uFF10", "\u2764\uFE0F"}) {
    PhraseMemory memory;
    memory.record("おっけーです", text, "はい", t0);
    EXPECT_TRUE(memory.isEmpty()) << text;
  }
  // A previous text in ASCII letters skips the follow but not the word.
  PhraseMemory memory;
  memory.record("おはよう", "おはよう", "Hi", t0);
  EXPECT_TRUE(memory.pairs().empty());
  EXPECT_EQ(memory.words().size(), 1u);
}

TEST(PhraseMemory, FollowListKeepsTheFiveBest) {
  PhraseMemory memory;
  const Texts old = {"あ", "い", "う", "え", "お"};
  for (const auto& text : old) {
    memory.record("", text, "キー", t0);
    memory.record("", text, "キー", t0 + 1);
  }
  memory.record("", "か", "キー", t0 + 100);
  // All five old follows have count 2: the new one, with count 1, is the one dropped.
  Texts kept;
  for (const auto& follow : memory.pairs().at("キー")) {
    kept.push_back(follow.text);
    EXPECT_EQ(follow.count, 2);
  }
  EXPECT_EQ(kept, old);
  EXPECT_EQ(memory.next("キー"), (Texts{"あ", "い", "う"}));
}

TEST(PhraseMemory, EqualCountsPutTheLaterFirstAndKeyOrderIsCanonical) {
  PhraseMemory memory;
  memory.record("", "あ", "か\u3099", t0 + 5);
  memory.record("", "い", "が", t0 + 9);
  memory.record("", "う", "が", t0 + 7);
  // Both spellings of が are one key, stored as first given.
  ASSERT_EQ(memory.pairs().size(), 1u);
  EXPECT_EQ(memory.pairs().begin()->first, "か\u3099");
  EXPECT_EQ(memory.next("が"), (Texts{"い", "う", "あ"}));
  // A canonically equal follow text counts as the same follow.
  memory.record("", "か\u3099", "は", t0);
  memory.record("", "が", "は", t0 + 1);
  EXPECT_EQ(memory.pairs().at("は").size(), 1u);
  EXPECT_EQ(memory.pairs().at("は")[0].count, 2);
}

TEST(PhraseMemory, The2001stKeyRemovesTheKeyWithTheOldestNewestFollow) {
  PhraseMemory memory;
  // Key k's newest follow is at t0 + k, except key 1000, touched last of all.
  for (int k = 0; k < 2000; ++k) {
    memory.record("", "あと", nth("まえ", k), t0 + k);
  }
  memory.record("", "さき", nth("まえ", 0), t0 + 5000);
  ASSERT_EQ(memory.pairs().size(), 2000u);
  memory.record("", "あと", "まえ新", t0 + 6000);
  EXPECT_EQ(memory.pairs().size(), 2000u);
  EXPECT_TRUE(memory.pairs().contains(nth("まえ", 0)));
  EXPECT_FALSE(memory.pairs().contains(nth("まえ", 1)));
  EXPECT_TRUE(memory.pairs().contains(nth("まえ", 2)));
  EXPECT_TRUE(memory.pairs().contains("まえ新"));
}

TEST(PhraseMemory, WordsNeedFourCharactersAndTheLeastRecentGoesPast1000) {
  PhraseMemory memory;
  memory.rememberWord("きょう", "今日", t0);
  EXPECT_TRUE(memory.words().empty());
  memory.rememberWord("おはよう", "お早う", t0);
  EXPECT_EQ(memory.words().size(), 1u);

  memory.removeAll();
  for (int i = 0; i < 1000; ++i) {
    // The oldest word sits in the middle: word 500.
    memory.rememberWord("よみがな", nth("語", i), i == 500 ? t0 - 1 : t0 + i);
  }
  memory.rememberWord("よみがな", "語新", t0 + 5000);
  ASSERT_EQ(memory.words().size(), 1000u);
  EXPECT_EQ(memory.words()[499].text, nth("語", 499));
  EXPECT_EQ(memory.words()[500].text, nth("語", 501));
  EXPECT_EQ(memory.words().back().text, "語新");
}

TEST(PhraseMemory, CompletionsNeedTwoCommitsAndALongerReading) {
  PhraseMemory memory;
  memory.rememberWord("おはよう", "おはよう", t0);
  EXPECT_TRUE(memory.candidates("おは").empty());
  memory.rememberWord("おはよう", "おはよう", t0 + 1);
  EXPECT_EQ(memory.candidates("おは"), (std::vector<PhraseCompletion>{{"おはよう", "おはよう"}}));
  EXPECT_TRUE(memory.candidates("お").empty());
  EXPECT_TRUE(memory.candidates("おはよう").empty()); // the reading equals the prefix

  for (int i = 0; i < 3; ++i) {
    memory.rememberWord("おはようございます", "お早うございます", t0 + 10 + i);
  }
  memory.rememberWord("おはなし", "お話", t0 + 20);
  memory.rememberWord("おはなし", "お話", t0 + 21);
  // Of three matches the two with the highest counts, then the later.
  EXPECT_EQ(memory.candidates("おは"),
            (std::vector<PhraseCompletion>{{"おはようございます", "お早うございます"},
                                           {"おはなし", "お話"}}));
  // Prefixes compare by cluster and canonically.
  EXPECT_EQ(memory.candidates("おは\u3099").size(), 0u);
  memory.rememberWord("はがくれ", "葉隠", t0);
  memory.rememberWord("はがくれ", "葉隠", t0);
  EXPECT_EQ(memory.candidates("はか\u3099").size(), 1u);
}

TEST(PhraseMemory, JsonRoundTrip) {
  PhraseMemory memory;
  memory.record("ありがとう", "ありがとう", "はい", t0);
  memory.record("よろしく", "よろしく", "か\u3099", t0 + 0.5);
  const auto encoded = encodeJson(memory);
  ASSERT_TRUE(encoded);
  EXPECT_EQ(decodeJson<PhraseMemory>(*encoded), memory);
  EXPECT_EQ(decodeJson<PhraseMemory>(R"({"pairs": {}, "words": []})"), PhraseMemory());
}

TEST(PhraseMemory, AnyMissingOrMistypedMemberFailsTheWholeRecord) {
  const std::string follow = R"({"text": "あ", "count": 1, "last": 5})";
  const std::string word = R"({"reading": "よみがな", "text": "読み", "count": 2, "last": 5.5})";
  const auto record = [](const std::string& follows, const std::string& words) {
    return R"({"pairs": {"はい": [)" + follows + R"(]}, "words": [)" + words + "]}";
  };
  ASSERT_TRUE(decodeJson<PhraseMemory>(record(follow, word)));
  const struct {
    const char* name;
    std::string json;
  } cases[] = {
      {"no pairs", R"({"words": []})"},
      {"no words", R"({"pairs": {}})"},
      {"follow without text", record(R"({"count": 1, "last": 5})", word)},
      {"follow without count", record(R"({"text": "あ", "last": 5})", word)},
      {"follow without last", record(R"({"text": "あ", "count": 1})", word)},
      {"word without reading", record(follow, R"({"text": "読み", "count": 2, "last": 5})")},
      {"word without text", record(follow, R"({"reading": "よみがな", "count": 2, "last": 5})")},
      {"word without count",
       record(follow, R"({"reading": "よみがな", "text": "読み", "last": 5})")},
      {"word without last",
       record(follow, R"({"reading": "よみがな", "text": "読み", "count": 2})")},
      {"fractional count", record(R"({"text": "あ", "count": 1.5, "last": 5})", word)},
      {"count as text", record(R"({"text": "あ", "count": "1", "last": 5})", word)},
      {"last as text", record(R"({"text": "あ", "count": 1, "last": "5"})", word)},
      {"null member", record(R"({"text": null, "count": 1, "last": 5})", word)},
      {"pairs as a list", R"({"pairs": [], "words": []})"},
      {"not an object", "[]"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(decodeJson<PhraseMemory>(c.json)) << c.name;
  }
}

TEST(EmojiCharacter, PresentationOrSelector) {
  const struct {
    const char* character;
    bool emoji;
  } cases[] = {
      {"\U0001F600", true},   // grinning face
      {"\u2764\uFE0F", true}, // a text-style symbol with the emoji selector
      {"\u2614", true},       // umbrella with rain drops has Emoji_Presentation
      {"\u2764", false},      // the heart alone is text style
      {"a", false},           {"か", false}, {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isEmojiCharacter(c.character), c.emoji) << c.character;
  }
}

} // namespace
} // namespace tessel
