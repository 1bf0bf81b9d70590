/*
 * These tests pin how many characters WordDelete::count takes before the caret. Most cases feed it
 * a scripted tokenizer, so the grammar rules and the fallback to runs of one script can be checked
 * without depending on ICU's dictionary. The scripted tokenizer also records the windows it is
 * asked for, which shows how much text reaches it. One test uses hand-made bad ranges, and the
 * last goes through the default tokenizer.
 */
#include "TesselCore/input/WordDelete.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TesselCore/base/Graphemes.h"

namespace tessel {
namespace {

// A tokenizer that knows a few windows by heart: "今日|は" splits 今日 and は; a piece in
// parentheses, "(、)", is no word and lies between tokens. Other windows give no tokens.
class FakeTokenizer {
public:
  // Splits each entry at '|' and joins the pieces back into the window that serves as lookup key.
  // "今日|は" becomes the window "今日は" with byte ranges 0 to 6 and 6 to 9, since each of these
  // characters takes three bytes.
  explicit FakeTokenizer(const std::vector<std::string>& segmentations) {
    for (const auto& segmentation : segmentations) {
      std::string window;
      std::vector<ByteRange> ranges;
      std::size_t from = 0;
      // The last piece sets `from` one past the size, which ends the loop.
      while (from <= segmentation.size()) {
        auto to = segmentation.find('|', from);
        if (to == std::string::npos) {
          to = segmentation.size();
        }
        std::string piece = segmentation.substr(from, to - from);
        // A gap adds its text to the window but no range. In "漢字|(でした)" the last range therefore
        // ends before the window does, which count treats as no usable answer.
        const bool gap = piece.size() >= 2 && piece.front() == '(' && piece.back() == ')';
        if (gap) {
          piece = piece.substr(1, piece.size() - 2);
        } else {
          ranges.push_back({window.size(), window.size() + piece.size()});
        }
        window += piece;
        from = to + 1;
      }
      known_[window] = ranges;
    }
  }

  // The returned function holds `this`, so the FakeTokenizer must outlive it and must not be moved
  // meanwhile.
  WordDelete::Tokenizer tokenizer() {
    return [this](std::string_view window) {
      windows.emplace_back(window);
      const auto found = known_.find(std::string(window));
      return found == known_.end() ? std::vector<ByteRange>{} : found->second;
    };
  }

  std::vector<std::string> windows; // every window asked for, in order

private:
  std::map<std::string, std::vector<ByteRange>> known_;
};

// Expected counts include trailing whitespace. In "ご飯を" the particle を counts 1, its neighbour 飯
// makes 2 and the prefix ご makes 3. In "漢字かな" the final one-kana pieces か and な are rejected as a
// split word, so the runs かな and 漢字 give 4.
TEST(WordDelete, CombinesTokensByTheGrammarRules) {
  FakeTokenizer fake({
      "今日|は",
      "行|き|ます",
      "お|茶",
      "ご|飯|を",
      "し|( )|ます",
      "今日|(、)|は",
      "漢字|です",
      "漢字|か|な",
      "漢字|(でした)",
      "これ|は|ペン",
      "ご|説明",
      "たべる",
      "の",
  });
  const auto tokenizer = fake.tokenizer();
  const struct {
    const char* name;
    const char* before;
    std::size_t count;
  } cases[] = {
      {"empty text", "", 0},
      {"only spaces", "   ", 3},
      {"particle joins its word", "今日は", 3},
      {"trailing spaces go along", "今日は  ", 5},
      {"trailing ideographic space and newline", "今日は\u3000\n", 5},
      {"polite ending takes a one-kana stem", "行きます", 3},
      {"honorific prefix joins its word", "お茶", 2},
      {"particle, word and prefix", "ご飯を", 3},
      {"prefix before a longer word", "ご説明", 3},
      {"stem not adjacent", "し ます", 2},
      {"particle not adjacent", "今日、は", 1},
      {"last token alone", "漢字です", 2},
      {"particle with nothing before", "の", 1},
      {"two one-character pieces: script runs", "漢字かな", 4},
      {"last token short of the end: script runs", "漢字でした", 5},
      {"no tokens: kanji run", "漢字", 2},
      {"no tokens: katakana run", "カタカナ", 4},
      {"no tokens: half-width katakana run", "ｶﾀｶﾅ", 4},
      {"no tokens: kana ending with its stem", "書かれ", 3},
      {"katakana is no stem of a kanji run", "テスト漢字", 2},
      {"alphanumeric run", "abc123", 6},
      {"alphanumeric run after kana", "かなabc123", 6},
      {"accented letters and other digits", "x\u00E9\u0663", 3},
      {"full stop alone", "今日は。", 1},
      {"symbol alone", "abc😀", 1},
      {"mark alone after spaces", "abc, ", 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WordDelete::count(c.before, std::nullopt, tokenizer), c.count) << c.name;
  }
}

// The text has 46 characters, but only the last 40 may reach the tokenizer, and it is asked once.
TEST(WordDelete, TokenizerWindowIsTheLastFortyCharacters) {
  FakeTokenizer fake({});
  const auto tokenizer = fake.tokenizer();
  std::string before = "前";
  for (int i = 0; i < 45; ++i) {
    before += "か\u3099"; // two scalars, one character
  }
  // The fallback is not bound by the window: 45 kana plus the kanji stem 前.
  EXPECT_EQ(WordDelete::count(before, std::nullopt, tokenizer), 46u); // no tokens: the runs
  ASSERT_EQ(fake.windows.size(), 1u);
  EXPECT_EQ(graphemeCount(fake.windows[0]), WordDelete::tokenizerWindow);
}

// The deleted character is put back before tokenizing and then taken off the result: "漢字" with か
// is read as 漢字|か, which counts 3 and returns 2. Where the scripts do not fit together, count
// returns 0 before asking the tokenizer.
TEST(WordDelete, JustDeletedCharacterFinishesTheWordBegunByHand) {
  FakeTokenizer fake({"漢字|か", "たべる", "テスト|を"});
  const auto tokenizer = fake.tokenizer();
  const struct {
    const char* name;
    const char* before;
    const char* justDeleted;
    std::size_t count;
  } cases[] = {
      {"hiragana after kanji takes the kanji word", "漢字", "か", 2},
      {"hiragana within a word", "たべ", "る", 2},
      {"hiragana after katakana", "テスト", "を", 3},
      {"Latin letter after kanji deletes nothing", "漢字", "a", 0},
      {"katakana after hiragana deletes nothing", "たべ", "ル", 0},
      {"a comma deletes nothing", "abc", ",", 0},
      {"a space deletes nothing", "abc", " ", 0},
      {"empty text", "", "a", 0},
      {"trailing spaces stay", "abc ", "d", 0},
      {"letters run on", "abc", "d", 3},
      {"no tokens: the kana run and its stem", "書き", "ま", 2},
      {"no tokens: kanji run", "東京", "都", 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WordDelete::count(c.before, c.justDeleted, tokenizer), c.count) << c.name;
  }
}

// One bad range discards the whole answer. The first tokenizer runs past the window's end, the
// second goes back before its previous range, and both leave the script runs to give 4.
TEST(WordDelete, RangesOutsideTheWindowCountAsNoAnswer) {
  const WordDelete::Tokenizer broken = [](std::string_view window) {
    return std::vector<ByteRange>{{0, window.size() + 5}};
  };
  const WordDelete::Tokenizer backwards = [](std::string_view window) {
    return std::vector<ByteRange>{{3, window.size()}, {0, 3}};
  };
  EXPECT_EQ(WordDelete::count("漢字かな", std::nullopt, broken), 4u);
  EXPECT_EQ(WordDelete::count("漢字かな", std::nullopt, backwards), 4u);
}

// Only the Japanese sentences depend on ICU. The full stop and the Latin text are settled by
// character class, with "hello world  " giving two spaces plus five letters.
TEST(WordDelete, SentencesThroughIcu) {
  const struct {
    const char* before;
    std::size_t count;
  } cases[] = {
      {"", 0}, {"今日は", 3}, {"東京に行く", 2}, {"。", 1}, {"hello world  ", 7},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WordDelete::count(c.before, std::nullopt), c.count) << c.before;
  }
}

} // namespace
} // namespace tessel
