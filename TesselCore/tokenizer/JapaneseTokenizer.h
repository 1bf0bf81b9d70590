#pragma once
// The one Japanese tokenizer of the library: MeCab with the UTF-8 IPADIC dictionary cuts a
// text into words and gives each its reading and part of speech. The word book's readings,
// the word picker, the name hints and the voice name fix all go through it.
//
// Fidelity: boundaries and readings are MeCab's and IPADIC's, not those of the analyser the
// keyboard's host platform ships, and they differ. With MeCab 0.996 and IPADIC 2.7.0 unknown
// hiragana words are split (ぺなーど → ぺ/なー/ど, やまなしけん → やま/なし/けん) and some
// readings are wrong (函館山 → ハコダテサン). Tests that depend on boundaries say which
// boundaries they assume.
//
// One MeCab model serves the whole process; it is built on first use from the mecabrc that
// the Debian packages install (/etc/mecabrc), which selects the UTF-8 dictionary, and from it
// alone: a file that MECABRC names and a user's ~/.mecabrc do not reach the tokens. A dictionary
// in another charset counts as a tokenizer that failed to start. Starting it also reads what
// long texts are cut and parsed by below (some 40 ms for IPADIC, most of it a walk of its word
// trie), so that the first call of a process costs that much more and the first long text no
// more than the next. Safe to call from several threads.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessel::JapaneseTokenizer {

// A stretch of text: where it starts and how long it is, in bytes or in UTF-16 units.
struct TextRange {
  std::size_t location = 0;
  std::size_t length = 0;

  bool operator==(const TextRange&) const = default;
};

// IPADIC's part of speech: the category and three levels of detail, "*" where a level has no
// value (名詞/固有名詞/地域/一般 for 東京, 名詞/固有名詞/人名/姓 for a family name).
struct PartOfSpeech {
  std::string category;
  std::string detail1;
  std::string detail2;
  std::string detail3;

  bool operator==(const PartOfSpeech&) const = default;
};

struct Token {
  std::string surface; // the text of the token's range
  std::string reading; // in hiragana, or empty when none is known (see tokenize)
  TextRange bytes;     // in the text as given
  TextRange utf16;     // in the text as given, counted as the UTF-16 helpers count it
  PartOfSpeech partOfSpeech;

  bool operator==(const Token&) const = default;
};

// True when MeCab has started with a UTF-8 dictionary.
bool available();

// The tokens of the text in order; absent when MeCab cannot start or fails on the text. An empty
// text gives no tokens. The tokens are those of one parse of the whole text (as read, see below),
// but in texts cut on purpose: those with a stretch of more than 256 KiB in which no place keeps
// the tokens of one parse (a run of one class of characters, CharacterClasses.h, or Latin words
// separated by spaces, over 256 KiB long), and those where the cost of the best path passes MeCab's
// bound within less than that (a run of one Latin letter passes it at some 160,000 characters; one
// parse of such a whole text fails); there the words next to each cut may differ. The time is
// linear in the length of the text: a text longer than 4 KiB goes to MeCab in windows, each cut
// where the tokens stay those of one parse; a window without such a place grows, up to 256 KiB.
// Where a word of the model's dictionaries is longer than the 256 bytes a window keeps past its cut
// (checked once, as the model starts), the text is parsed whole, in time linear in its
// length but for the groups below. A group of more than 64 characters that MeCab would make into
// one unknown word (runs of Latin letters, digits, symbols, hiragana, katakana, …, and chains of
// classes such as 一〇！〇 or 一京) is looked up word by word, each look-up reading no further than
// its words can reach (where no word of the dictionaries begins, the unknown words are made from
// the files MeCab reads, checked against MeCab once), and the best path of one parse is searched
// over those words; where the model's MeCab version is not the one this follows (or makes group
// words from further away than a look-up reads), such a group is parsed whole, in time quadratic in
// its length within a window. The model's connection costs are copied a row at a time as such
// parses first need them (some 3.5 MB for all of IPADIC's). Memory: besides the tokens (some 220
// bytes each, at most one per character that is not white space, rounded up to whole 2 MiB pages),
// a call takes the lattice of its longest window, at most some 70 MB (MeCab's lattice of 256 KiB of
// prose; 50 MB word by word), where one MeCab parse of the whole text takes some 270 bytes a byte;
// the thread keeps the lists of a parse word by word for its next call, at most some 50 MB (1 MiB
// of `a`: 235 MB of tokens, and at most 270 MB in all). Once a window fails on MeCab's bound, it is
// tried again up to 4 KiB before the place where its parse failed (half as long where MeCab parsed
// it whole), keeping what that parse found, and the rest of the text goes in windows as long, cut
// where they must be. White space between words belongs to no token; as in one
// parse, MeCab reads no further than 65,535 bytes from a place, so a word after that much white
// space is cut short, and after more the text's tokens end (but for one made of the white space's
// last character). Ill-formed UTF-8 is read as U+FFFD for each bad sequence (as toUtf16 reads it):
// such a token's surface holds U+FFFD, and its ranges still point into the text as given.
//
// The reading of a token: when its surface is made only of kana (isKana), the surface with
// katakana turned into hiragana; otherwise, when some scalar of it is U+3400 or above (kanji,
// but also full-width letters, digits and other scripts), the dictionary's reading turned into
// hiragana, empty for a word the dictionary does not know; otherwise (Latin letters, ASCII
// digits, punctuation) empty.
std::optional<std::vector<Token>> tokenize(std::string_view text);

// The tokens of one MeCab parse of the whole text, without cutting it: what tokenize gives but
// for the texts it cuts on purpose; absent where MeCab's bound on the cost fails it. Quadratic in
// the length of a group (see tokenize); for tests.
std::optional<std::vector<Token>> tokenizeInOnePiece(std::string_view text);

// Kana for the name rules: hiragana U+3041..U+3096, katakana U+30A1..U+30FA and the long mark
// U+30FC. The middle dot, the iteration marks and the combining sound marks are not kana.
bool isKana(char32_t scalar);

// True when the text is not empty and every scalar of it is kana; ill-formed UTF-8 is not.
bool isKanaText(std::string_view text);

} // namespace tessel::JapaneseTokenizer
