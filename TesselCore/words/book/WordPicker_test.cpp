/*
 * Checks which words are picked from short Japanese texts, in what order, and which of them reach
 * the known test. The fixture skips its tests when no tokenizer is available, and its helper
 * reduces a pick to the texts while noting each question put to the known test. A fixed clock
 * makes whole words comparable.
 */
#include "TesselCore/words/book/WordPicker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TesselCore/tokenizer/JapaneseTokenizer.h"

namespace tessel {
namespace {

const Moment pickedAt{5000};
const Clock fixedClock = [] { return pickedAt; };

// Boundaries and tags assumed below are those of MeCab 0.996 with IPADIC 2.7.0.
class WordPickerTest : public testing::Test {
protected:
  // A skip raised here also keeps the test body from running.
  void SetUp() override {
    if (!JapaneseTokenizer::available()) {
      GTEST_SKIP() << "MeCab with a UTF-8 dictionary is not installed";
    }
  }

  // The picked texts; records every text the known test is asked about.
  std::vector<std::string> texts(std::string_view text,
                                 const std::vector<std::string>& knownTexts = {}) {
    // Cleared on every call, so asked describes the latest text alone.
    asked.clear();
    const auto known = [&](std::string_view candidate) {
      asked.emplace_back(candidate);
      return std::find(knownTexts.begin(), knownTexts.end(), candidate) != knownTexts.end();
    };
    std::vector<std::string> result;
    for (const auto& word : WordPicker::pick(text, known, fixedClock)) {
      result.push_back(word.text);
    }
    return result;
  }

  std::vector<std::string> asked;
};

using Texts = std::vector<std::string>;

TEST_F(WordPickerTest, PicksNamesAndKatakanaRunsInTextOrder) {
  const auto words = WordPicker::pick("昨日、田中太郎さんとピアノを弾いた。", nullptr, fixedClock);
  ASSERT_EQ(words.size(), 2u);
  // Two neighbouring name tokens, 田中 and 太郎, come out as one word with a joined reading.
  EXPECT_EQ(words[0], (WordBook::Word{"田中太郎", "たなかたろう", pickedAt, {}}));
  EXPECT_EQ(words[1], (WordBook::Word{"ピアノ", "ぴあの", pickedAt, {}}));
}

// アメリカ is found both as a place name and as a katakana run, yet comes out once. Tokyo gets no
// reading and is dropped.
TEST_F(WordPickerTest, EdgeCases) {
  const struct {
    std::string_view why;
    std::string_view text;
    Texts expected;
  } cases[] = {
      {"empty", "", {}},
      {"neither names nor runs", "きょうはいい天気です。", {}},
      {"two katakana characters are no run", "パンを食べた", {}},
      {"three are", "ピアノを弾く", {"ピアノ"}},
      {"a hiragana token splits a run", "ワールドのカップ", {"ワールド", "カップ"}},
      {"a name and a run at one place once", "アメリカに行く", {"アメリカ"}},
      {"a Latin name cannot be read", "Tokyoに行く", {}},
  };
  for (const auto& item : cases) {
    EXPECT_EQ(texts(item.text), item.expected) << item.why;
  }
}

TEST_F(WordPickerTest, AdjacentKatakanaTokensFormOneRun) {
  // The first compound that the dictionary cuts into several katakana tokens.
  const std::string_view compounds[] = {"ワールドカップ", "サッカーボール", "コーヒーカップ",
                                        "テニスラケット", "インターネットカフェ"};
  for (const auto compound : compounds) {
    const auto tokens = JapaneseTokenizer::tokenize(compound);
    // A compound kept whole would pass without any joining, so only one cut into two or more
    // tokens proves the point.
    if (tokens && tokens->size() >= 2) {
      EXPECT_EQ(texts(std::string(compound) + "を見た"), (Texts{std::string(compound)}));
      return;
    }
  }
  GTEST_SKIP() << "the dictionary keeps every compound whole";
}

TEST_F(WordPickerTest, LengthAndRepeatFailuresNeverReachTheKnownTest) {
  std::string thirtyOne;
  for (int index = 0; index < 31; ++index) {
    thirtyOne += "ア";
  }
  // The run of 31 characters is over the limit of 30 and the second ピアノ is a repeat, so the known
  // test hears of ピアノ once and of nothing else.
  EXPECT_EQ(texts(thirtyOne + "と、ピアノとピアノ", {"ギター"}), (Texts{"ピアノ"}));
  EXPECT_EQ(asked, (Texts{"ピアノ"}));

  EXPECT_EQ(texts("ギターとピアノ", {"ギター"}), (Texts{"ピアノ"}));
  // Both texts pass the earlier tests and are asked about in text order; ギター is then refused as
  // known.
  EXPECT_EQ(asked, (Texts{"ギター", "ピアノ"}));
}

TEST_F(WordPickerTest, StopsAtThirtyWords) {
  const std::string_view kana[] = {"カ", "キ", "ク", "ケ", "コ", "サ", "シ"};
  std::string text;
  Texts expected;
  // Seven by seven kana make 49 different words of three characters, the shortest run that counts.
  // The 、 after each keeps them from joining into one run, and expected holds the first 30.
  for (const auto first : kana) {
    for (const auto second : kana) {
      const std::string word = "ア" + std::string(first) + std::string(second);
      text += word + "、";
      if (expected.size() < WordPicker::maxWords) {
        expected.push_back(word);
      }
    }
  }
  EXPECT_EQ(texts(text), expected);
}

} // namespace
} // namespace tessel
