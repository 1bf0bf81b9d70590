/*
 * Checks the unknown words made here against MeCab's own look-up, place by place. For each text,
 * mark picks the places, appendWordsAt makes the words at each of them, and mecabWordsAt asks
 * MeCab for the same offset with one lattice shared by all the look-ups. The two lists must agree
 * word for word and in order, and the number of marked places must be the expected one. A last
 * check has wordStart pass a mix of spaces, a tab and a line feed.
 */
#include "TesselCore/tokenizer/UnknownWordsInternal.h"

#include "TesselCore/tokenizer/MecabEngineInternal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

// The words below are those of MeCab 0.996 with IPADIC 2.7.0 (Debian's mecab-ipadic-utf8).

namespace tessel::JapaneseTokenizer {
namespace {

// The words MeCab's own look-up gives at the offset, over the rest of the text.
std::vector<LatticeWord> mecabWordsAt(const MeCab::Model& model, MeCab::Lattice& lattice,
                                      std::string_view text, std::size_t offset) {
  lattice.clear();
  std::vector<LatticeWord> words;
  for (const MeCab::Node* node =
           model.lookup(text.data() + offset, text.data() + text.size(), &lattice);
       node != nullptr; node = node->bnext) {
    // The look-up gets a pointer into the middle of the text, but the start is counted from the
    // text's beginning, as appendWordsAt counts it.
    words.push_back({.start = static_cast<std::uint32_t>(node->surface - text.data()),
                     .length = node->length,
                     .feature = node->feature,
                     .leftContext = node->lcAttr,
                     .rightContext = node->rcAttr,
                     .wordCost = node->wcost});
  }
  return words;
}

// Order counts, since words are compared index by index. Features are compared as text because
// UnknownWords points into its own copy of them; a null feature counts as a difference and never
// reaches strcmp.
bool sameLookUps(const LatticeWords& ours, const std::vector<LatticeWord>& mecabs) {
  if (ours.size() != mecabs.size()) {
    return false;
  }
  for (std::size_t i = 0; i < ours.size(); ++i) {
    const LatticeWord& a = ours[i];
    const LatticeWord& b = mecabs[i];
    if (a.start != b.start || a.length != b.length || a.leftContext != b.leftContext ||
        a.rightContext != b.rightContext || a.wordCost != b.wordCost || a.feature == nullptr ||
        b.feature == nullptr || std::strcmp(a.feature, b.feature) != 0) {
      return false;
    }
  }
  return true;
}

std::string runOf(std::string_view piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) {
    text += piece;
  }
  return text;
}

TEST(UnknownWordsTest, GiveMecabsLookUpWhereverTheyMarkAPlace) {
  const MecabEngine* const mecab = processMecab();
  ASSERT_NE(mecab, nullptr);
  const std::unique_ptr<const UnknownWords> unknown = UnknownWords::of(*mecab->model);
  ASSERT_NE(unknown, nullptr);
  const std::unique_ptr<MeCab::Lattice> lattice(mecab->model->createLattice());

  struct Case {
    std::string name;
    std::string text;
    // In a class that groups, a place needs at least 25 characters of its group after it, so a run
    // of n gives n - 25: 52 letters give 27, and the two runs of 30 parted by white space give 5
    // each.
    std::size_t marked; // places marked
  };
  // A run of 40 characters of a class that groups has 15 places deep enough that no word of the
  // whole group begins there; kanji do not group.
  const Case cases[] = {
      {"a", runOf("a", 40), 15},
      {"letters", runOf("qwertzuiopasdfghjklyxcvbnm", 2), 27},
      {"digits", runOf("0123456789", 4), 15},
      {"katakana without words", runOf("ヂ", 40), 15},
      {"katakana with words", runOf("アイス", 14), 0},
      {"hiragana", runOf("ぁ", 40), 15},
      {"half-width katakana", runOf("ｧ", 40), 15},
      {"full-width letters, each a word", runOf("Ｑ", 40), 0},
      {"Greek", runOf("ϖ", 40), 15},
      {"Cyrillic", runOf("ж", 40), 15},
      {"symbols", runOf("✓", 40), 15},
      {"emoji", runOf("\U0001F600", 40), 15},
      {"numerals and symbols, each a word", runOf("一〇！〇", 10), 0},
      {"kanji without words", runOf("彁", 40), 40},
      {"kanji with words", runOf("東京", 20), 0},
      {"words and spaces", runOf("a", 30) + "  \t" + runOf("b", 30), 10},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> places;
    ASSERT_TRUE(unknown->mark(c.text, places)) << c.name;
    ASSERT_EQ(places.size(), c.text.size()) << c.name;
    std::size_t marked = 0;
    // Offsets count bytes, but mark sets only the first byte of a character: the three-byte ヂ is
    // marked at 0, 3 and so on up to 42.
    for (std::size_t offset = 0; offset < c.text.size(); ++offset) {
      if (places[offset] == 0) {
        continue;
      }
      ++marked;
      // MeCab skips white space before its words and appendWordsAt does not, so both begin at the
      // same byte only if nothing is skipped here.
      EXPECT_EQ(unknown->wordStart(c.text, offset), offset) << c.name << " at " << offset;
      LatticeWords ours;
      unknown->appendWordsAt(c.text, offset, ours);
      EXPECT_TRUE(sameLookUps(ours, mecabWordsAt(*mecab->model, *lattice, c.text, offset)))
          << c.name << " at " << offset;
    }
    // Without the count, a text with no marked place would pass with nothing compared.
    EXPECT_EQ(marked, c.marked) << c.name;
  }
  // The white space MeCab skips before a word.
  EXPECT_EQ(unknown->wordStart("a  \t\nb", 1), 5U);
}

} // namespace
} // namespace tessel::JapaneseTokenizer
