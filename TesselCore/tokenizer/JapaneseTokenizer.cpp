#include "TesselCore/tokenizer/JapaneseTokenizer.h"

#include "TesselCore/base/Ascii.h"
#include "TesselCore/base/IcuText.h"
#include "TesselCore/base/KanaFold.h"
#include "TesselCore/base/LargeBlock.h"
#include "TesselCore/base/Scalars.h"
#include "TesselCore/base/Utf16.h"
#include "TesselCore/tokenizer/CharacterClasses.h"
#include "TesselCore/tokenizer/FeatureFields.h"
#include "TesselCore/tokenizer/JapaneseTokenizerInternal.h"
#include "TesselCore/tokenizer/WordLatticeInternal.h"

#include <algorithm>
#include <cstdint>
#include <mecab.h>
#include <memory>

namespace tessel::JapaneseTokenizer {
namespace {

// IPADIC's feature fields: part of speech in the first four, the reading (読み) in the eighth.
// The ninth is the pronunciation (発音: 東京 → トーキョー, は → ワ), never a reading.
constexpr std::size_t readingField = 7;
constexpr std::string_view noValue = "*";

// Scalars from here on are kanji, full-width forms and other scripts whose reading comes from
// the dictionary.
constexpr char32_t firstDictionaryReadScalar = 0x3400;

// A thread keeps its lattice between calls (building one costs ten times a short parse, and
// growing it to a long window cost a long text's each call more than its parse), whatever the
// text's length: what it holds is bounded by the longest window. MeCab's lattice of a window
// parsed in one piece longer than this is given back after the call, as it takes some 270 bytes
// a byte (70 MB for a window of 256 KiB); the lists of a parse word by word, some 190 bytes a
// byte of a run of letters (50 MB for 256 KiB), stay.
constexpr std::size_t keptLatticeLimitBytes = std::size_t{128} * 1024;

// The text as MeCab may see it: well-formed UTF-8, each ill-formed sequence replaced by U+FFFD
// exactly where toUtf16 puts one, in a string of its own. MeCab reads one byte past the length
// it is given when the text ends in white space (a dictionary search of the empty rest falls
// back to strlen), so the buffer must end in a NUL, which std::string guarantees.
// `originalOffset` maps each byte offset of the sentence back to the given text; it is empty
// when the text was well-formed already and the offsets agree.
struct Sentence {
  std::string text;
  std::vector<std::size_t> originalOffset;

  std::size_t original(std::size_t offset) const {
    return originalOffset.empty() ? offset : originalOffset[offset];
  }
};

Sentence sentenceOf(std::string_view text) {
  bool wellFormed = isAscii(text);
  if (!wellFormed) {
    wellFormed = true;
    for (std::size_t i = 0; i < text.size() && wellFormed;) {
      wellFormed = detail::nextScalar(text, i) >= 0;
    }
  }
  Sentence sentence;
  if (wellFormed) {
    sentence.text = std::string(text);
    return sentence;
  }
  sentence.text.reserve(text.size() + text.size() / 2);
  sentence.originalOffset.reserve(text.size() * 2);
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t start = i;
    UChar32 c = detail::nextScalar(text, i);
    if (c < 0) {
      c = detail::replacementCharacter;
    }
    detail::appendUtf8(sentence.text, c);
    sentence.originalOffset.resize(sentence.text.size(), start);
  }
  sentence.originalOffset.push_back(text.size());
  return sentence;
}

struct ScalarSummary {
  bool allKana = true;
  bool hasDictionaryReadScalar = false;
};

ScalarSummary summarise(std::string_view surface) {
  ScalarSummary summary;
  for (std::size_t i = 0; i < surface.size();) {
    const UChar32 c = detail::nextScalar(surface, i);
    if (c < 0) {
      summary.allKana = false;
      continue;
    }
    const auto scalar = static_cast<char32_t>(c);
    summary.allKana = summary.allKana && isKana(scalar);
    summary.hasDictionaryReadScalar =
        summary.hasDictionaryReadScalar || scalar >= firstDictionaryReadScalar;
  }
  summary.allKana = summary.allKana && !surface.empty();
  return summary;
}

// The fields of a word's features that a token keeps: the part of speech and the reading, "*"
// where the features have none.
struct KeptFields {
  std::string_view partOfSpeech[4] = {noValue, noValue, noValue, noValue};
  std::string_view reading = noValue;
};

// Views into the features where no field is quoted (all of IPADIC's), else into `unquoted`, which
// then holds the fields as featureFields reads them: the features of every word are read, and
// copying each field costs as much as MeCab's parse.
KeptFields keptFieldsOf(std::string_view feature, std::vector<std::string>& unquoted) {
  static constexpr char separator = ',';
  static constexpr char quote = '"';
  KeptFields kept;
  const auto keep = [&](std::size_t index, std::string_view field) {
    if (index < std::size(kept.partOfSpeech)) {
      kept.partOfSpeech[index] = field;
    } else if (index == readingField) {
      kept.reading = field;
    }
  };
  if (feature.find(quote) != std::string_view::npos) {
    unquoted = featureFields(feature);
    for (std::size_t i = 0; i < unquoted.size(); ++i) {
      keep(i, unquoted[i]);
    }
    return kept;
  }
  for (std::size_t index = 0, start = 0; index <= readingField; ++index) {
    const std::size_t end = std::min(feature.find(separator, start), feature.size());
    keep(index, feature.substr(start, end - start));
    if (end == feature.size()) {
      break;
    }
    start = end + 1;
  }
  return kept;
}

// Both folds are hiraganaScalars made into a string (a direct scalar map that leaves ー and
// ヷ..ヺ alone); on the well-formed sentence katakanaToHiragana gives it without a scalar array.
std::string readingOf(std::string_view surface, std::string_view readingField) {
  const ScalarSummary summary = summarise(surface);
  if (summary.allKana) {
    return katakanaToHiragana(surface);
  }
  if (!summary.hasDictionaryReadScalar || readingField == noValue) {
    return {};
  }
  return katakanaToHiragana(readingField);
}

// Long texts go to MeCab in windows, so that its lattice stays small.
//
// Cuts that cannot change a token. MeCab's best path adds, between two neighbouring words, a
// connection cost of the right context of the first and the left context of the second, also
// across white space, so a cut between sentences or at a line break can change the words next
// to it (the part of speech of a Latin word at the start of a piece, for one). A piece is
// therefore parsed as a window that reaches past the cut, and the cut is a word end of the
// window's best path where no word of the lattice straddles it and where every word that may
// begin there has the same left context, or more generally where the cost of joining any word
// that ends there to any word that begins there differs from the cost of beginning a sentence
// with that word by an amount that depends on the first word only. Then the best path through
// the cut splits into the best path up to it and the best path from it, whatever comes on either
// side, and the next window starts there.
//
// A window without such a cut (Latin words separated by spaces have none: an unknown Latin word
// may be one of several nouns; nor has a long group, below) is parsed again sixteen times as long
// (so that the windows parsed in vain cost at most a fifteenth of the last; the longer window is
// cut at its last place that keeps the tokens, so none of it is parsed in vain), up to
// longestWindowBytes, and a window that would end inside a group reaches a window past the
// group's end at once.
// Only a window of longestWindowBytes without such a cut is cut at its last word end that no word
// straddles; the words on either side of that cut may differ from those of one parse of the whole
// text.
//
// A window longer than windowBytes goes to MeCab as a copy that ends in a NUL. MeCab sizes its
// lists of the words that begin and end at each offset to the window's length and a few more,
// within the 8,192 entries that its lattice reserves when it is made (MIN_INPUT_BUFFER_SIZE in
// MeCab 0.996). After white space at the end of a window its dictionary search reads on into the
// text beyond (a search of an empty rest falls back to strlen) and files the word it finds there
// under the offset where that word ends, past the list's length by up to the longest word; in a
// window of windowBytes that stays inside the reserved entries, and in a copy it finds nothing.
constexpr std::size_t windowBytes = std::size_t{4} * 1024;
constexpr std::size_t latticeReservedOffsets = 8192;
static_assert(windowBytes * 2 <= latticeReservedOffsets);

// The longest window: a stretch this long without a cut that keeps the tokens is cut where they may
// change. MeCab's lattice of a window of ordinary text takes some 270 bytes a byte, and its best
// path fails once its cost passes 2^31 (MeCab's "too long sentence."), which a run of one Latin
// letter reaches at some 160,000 characters (BENCHMARKS.md).
constexpr std::size_t longestWindowBytes = std::size_t{256} * 1024;
constexpr std::size_t windowGrowth = 16;

// The longest stretch of a text that one word of the lattice can cover: IPADIC's longest word is
// 78 bytes and MeCab makes unknown words of at most 24 characters. A cut keeps this much of the
// window after it, so that the words beginning there are those of the whole text. A word that
// begins before the margin and ends past the window is in the lattice of neither window, so a
// model whose dictionaries hold a longer word parses a long text whole.
constexpr std::size_t cutMarginBytes = 256;

// True when a text longer than a window may be cut into windows with the model: its words fit the
// margin, and the white space it skips after a cut is known.
bool windowsHold(const MecabEngine& mecab) {
  const std::optional<std::size_t> longest = mecab.longestWord();
  return longest && *longest <= cutMarginBytes && mecab.spaceBytes();
}

// MeCab makes a group of characters into one unknown word (CharacterClasses.h) and looks for the
// group's end from each of its characters, so a group of n characters costs it n * n / 2 steps.
// A window that holds a group longer than this is parsed word by word (WordLatticeInternal.h),
// whose look-ups walk at most some 26 characters along a group; its words, and so the tokens, are
// those of one parse. Nothing else is parsed so: where letters, digits and symbols alternate, each
// character is a group of its own, which costs MeCab less per character than ordinary text
// (BENCHMARKS.md: 196 against 343 ns at 100 KB), and the windows bound what it costs.
constexpr std::size_t longestGroupCharacters = 64;

// The most tokens a sentence can give: every token holds a character that is not white space
// (each character, where the model's white space is not known).
std::size_t mostTokens(std::string_view sentence, const std::optional<SpaceBytes>& spaces) {
  std::size_t characters = 0;
  for (const char byte : sentence) {
    characters += isUtf8Continuation(byte) || (spaces && spaces->holds(byte)) ? 0 : 1;
  }
  return characters;
}

// The tokens of a text built window by window: UTF-16 offsets are counted on from the last token.
class TokenList {
public:
  TokenList(const Sentence& repaired, const std::optional<SpaceBytes>& spaces)
      : repaired_(repaired) {
    // One allocation: growing a long list moves every token again and touches new pages. The
    // list of some 400 KB of Japanese passes 32 MiB, where malloc maps it afresh on every call,
    // in whole huge pages at this count.
    tokens_.reserve(hugePageFilling(mostTokens(repaired.text, spaces), sizeof(Token)));
    preferHugePages(tokens_.data(), tokens_.capacity() * sizeof(Token));
  }

  // Appends the words of the best path of a window that begins at `windowStart` of the sentence
  // and end at or before `until`, an offset in the window.
  void append(const LatticeWords& path, std::size_t windowStart, std::size_t until) {
    for (const LatticeWord& word : path) {
      if (word.end() > until) {
        break;
      }
      add(windowStart + word.start, word);
    }
  }

  std::vector<Token> take() { return std::move(tokens_); }

private:
  // Appends the word, which begins at `start` of the sentence.
  void add(std::size_t start, const LatticeWord& word) {
    const std::string_view sentence = repaired_.text;
    if (start < cursor_) {
      // A word MeCab found past its look-up's white space overlaps the next (mecabLookUpBytes).
      cursor_ = 0;
      cursorUtf16_ = 0;
    }
    const std::size_t end = start + word.length;
    const std::string_view surface = sentence.substr(start, word.length);
    const std::size_t utf16Start =
        cursorUtf16_ + utf16Length(sentence.substr(cursor_, start - cursor_));
    const std::size_t utf16End = utf16Start + utf16Length(surface);
    cursor_ = end;
    cursorUtf16_ = utf16End;

    Token& token = tokens_.emplace_back();
    token.surface = surface;
    token.bytes = {repaired_.original(start), repaired_.original(end) - repaired_.original(start)};
    token.utf16 = {utf16Start, utf16End - utf16Start};
    // Runs of one class give the same unknown word over and over: its fields are read once.
    if (word.feature != nullptr && word.feature == lastFeature_) {
      token.reading = readingOf(surface, lastReading_);
      token.partOfSpeech = tokens_[lastFeatureToken_].partOfSpeech;
      return;
    }
    const KeptFields kept =
        keptFieldsOf(word.feature != nullptr ? std::string_view(word.feature) : "", unquoted_);
    token.reading = readingOf(surface, kept.reading);
    token.partOfSpeech = {std::string(kept.partOfSpeech[0]), std::string(kept.partOfSpeech[1]),
                          std::string(kept.partOfSpeech[2]), std::string(kept.partOfSpeech[3])};
    lastFeature_ = word.feature;
    lastReading_ = kept.reading;
    lastFeatureToken_ = tokens_.size() - 1;
  }

  const Sentence& repaired_;
  std::vector<Token> tokens_;
  std::vector<std::string> unquoted_; // the fields of the last word with quoted ones
  std::size_t cursor_ = 0;            // offset in the sentence up to which UTF-16 units are counted
  std::size_t cursorUtf16_ = 0;       // UTF-16 units before `cursor_`
  // The features of the last word whose fields were read, its reading field and its token.
  const char* lastFeature_ = nullptr;
  std::string_view lastReading_;
  std::size_t lastFeatureToken_ = 0;
};

// True when joining any word that ends at `offset` to any word that begins there costs what
// beginning a sentence with that word costs, plus an amount that depends on the first word only.
bool joinsLikeASentenceStart(const WordLattice& lattice, std::size_t offset) {
  bool begins = false;
  lattice.forEachWordFrom(offset, [&](const LatticeWord&) { begins = true; });
  if (!begins) {
    return false;
  }
  const unsigned short sentenceStart = lattice.sentenceStartContext();
  bool joins = true;
  lattice.forEachWordEndingAt(offset, [&](const LatticeWord& left) {
    if (!joins) {
      return; // decided: the words are walked no more
    }
    std::optional<int> difference;
    lattice.forEachWordFrom(offset, [&](const LatticeWord& right) {
      if (!joins) {
        return; // decided: the costs are looked up no more
      }
      const int joined = lattice.transitionCost(left.rightContext, right.leftContext) -
                         lattice.transitionCost(sentenceStart, right.leftContext);
      joins = difference.value_or(joined) == joined;
      difference = joined;
    });
  });
  return joins;
}

// Where the window is cut: an offset in it, after at least one word, at most `limit`; see
// windowBytes. Absent where no cut keeps the tokens of one parse and `mustCut` is false.
std::optional<std::size_t> cutOf(const WordLattice& lattice, std::string_view window,
                                 const SpaceBytes& spaces, std::size_t limit, bool mustCut) {
  // straddled[i] > 0 when some word of the lattice begins before offset i and ends after it.
  std::vector<int> straddled(window.size() + 2, 0);
  for (std::size_t position = 0; position <= window.size(); ++position) {
    lattice.forEachWordFrom(position, [&](const LatticeWord& word) {
      if (word.length > 1 && word.start < window.size()) {
        ++straddled[word.start + 1];
        --straddled[std::min(word.end(), window.size() + 1)];
      }
    });
  }
  for (std::size_t i = 1; i < straddled.size(); ++i) {
    straddled[i] += straddled[i - 1];
  }
  // The word ends of the best path up to the limit, from the last.
  std::optional<std::size_t> lastWordEnd;
  std::optional<std::size_t> fallback;
  const LatticeWords& path = lattice.bestPath();
  for (auto word = path.rbegin(); word != path.rend(); ++word) {
    const std::size_t end = word->end();
    if (end > limit) {
      continue;
    }
    lastWordEnd = lastWordEnd.value_or(end);
    if (straddled[end] != 0) {
      continue;
    }
    std::size_t nextWord = end;
    while (nextWord < window.size() && spaces.holds(window[nextWord])) {
      ++nextWord;
    }
    if (nextWord + cutMarginBytes <= window.size() && joinsLikeASentenceStart(lattice, end)) {
      return end;
    }
    fallback = fallback.value_or(end);
  }
  if (!mustCut) {
    return std::nullopt;
  }
  if (fallback) {
    return *fallback;
  }
  if (lastWordEnd) {
    return *lastWordEnd;
  }
  // Only white space before the limit: cut at a character start within it.
  std::size_t cut = limit;
  while (cut > 1 && isUtf8Continuation(window[cut])) {
    --cut;
  }
  return cut;
}

// The length of the window tried after one of `length` bytes whose parse failed on MeCab's bound,
// less than it and at least windowBytes: a window short of the place where the parse word by word
// failed, whose path up to there the lattice keeps (WordLattice::parseBeginningOfFailed); half as
// long where MeCab parsed it whole. A run of one letter passes the bound as far into every window:
// halving its windows parsed 60,000 letters of a run of 200,000 twice.
std::size_t lengthAfterFailure(std::size_t length, std::optional<std::size_t> failedAt) {
  const std::size_t shorter =
      failedAt && *failedAt >= 2 * windowBytes ? *failedAt - windowBytes : length / 2;
  return std::max(windowBytes, std::min(shorter, length - 1));
}

// The offset of the character start at or before `offset` of the well-formed sentence.
std::size_t characterStartAtOrBefore(std::string_view sentence, std::size_t offset) {
  while (offset < sentence.size() && isUtf8Continuation(sentence[offset])) {
    --offset;
  }
  return offset;
}

// The end of the group that goes on across `offset` (CharacterClasses.h), or `offset` where no
// group does: a window that ends inside a long group has no cut that keeps the tokens in it.
std::size_t endOfGroupAcross(std::string_view sentence, std::size_t offset) {
  if (offset == 0 || offset >= sentence.size()) {
    return offset;
  }
  std::size_t before = offset - 1;
  while (before > 0 && isUtf8Continuation(sentence[before])) {
    --before;
  }
  std::size_t i = before;
  std::uint16_t previous =
      characterClassesOf(static_cast<char32_t>(detail::nextScalar(sentence, i)));
  if ((previous & groupingClasses) == 0) {
    return offset;
  }
  std::size_t end = offset;
  while (end < sentence.size()) {
    std::size_t next = end;
    const std::uint16_t classes =
        characterClassesOf(static_cast<char32_t>(detail::nextScalar(sentence, next)));
    if ((classes & previous) == 0) {
      break;
    }
    previous = classes;
    end = next;
  }
  return end;
}

// Whether the lattice may be the one the thread keeps, which is of the process's model.
enum class Lattice { kept, own };

// The tokens through the engine, of one parse when `inOnePiece`, else window by window.
std::optional<std::vector<Token>> tokenizeIn(const MecabEngine& mecab, std::string_view text,
                                             bool inOnePiece, Lattice which) {
  if (text.empty()) {
    return std::vector<Token>{};
  }
  // MeCab keeps a pointer to this buffer until the lattice is cleared or parses again.
  const Sentence repaired = sentenceOf(text);
  const std::string_view sentence = repaired.text;
  if (!inOnePiece && sentence.size() > windowBytes && !windowsHold(mecab)) {
    inOnePiece = true;
  }

  thread_local std::unique_ptr<WordLattice> keptLattice;
  std::unique_ptr<WordLattice> ownLattice;
  WordLattice* lattice = nullptr;
  if (which == Lattice::kept && (!inOnePiece || sentence.size() <= keptLatticeLimitBytes)) {
    if (!keptLattice) {
      keptLattice = std::make_unique<WordLattice>(*mecab.model, *mecab.tagger);
    }
    lattice = keptLattice.get();
  } else {
    ownLattice = std::make_unique<WordLattice>(*mecab.model, *mecab.tagger);
    lattice = ownLattice.get();
  }

  // The lattice holds pointers into `sentence`, which may not outlive this call.
  struct Clear {
    WordLattice& lattice;
    ~Clear() {
      lattice.clear();
      lattice.releaseWholeParseLongerThan(keptLatticeLimitBytes);
    }
  } clearOnReturn{*lattice};

  const std::optional<SpaceBytes>& spaces =
      sentence.size() > windowBytes ? mecab.spaceBytes() : std::nullopt;
  TokenList tokens(repaired, spaces);
  if (inOnePiece) {
    if (!lattice->parse(sentence, nullptr)) {
      return std::nullopt;
    }
    tokens.append(lattice->bestPath(), 0, sentence.size());
    return tokens.take();
  }
  std::string copy; // of a window longer than windowBytes, see there
  // Once the parse of a window fails on MeCab's bound, no later window of the text is tried as
  // long as the place where it failed: the shorter one tried after it (lengthAfterFailure) is cut
  // where it must be (a run of one letter fails at every window of 256 KiB, and trying each again
  // doubled what a long run costs).
  std::size_t failedLength = SIZE_MAX;
  std::size_t shorterLength = SIZE_MAX;
  bool mustCut = false;
  const auto triedLength = [&](std::size_t wanted) {
    if (wanted < failedLength) {
      return wanted;
    }
    mustCut = true;
    return shorterLength;
  };
  for (std::size_t start = 0; start < sentence.size();) {
    // A window that would end inside a group reaches past the group's end at once.
    std::size_t length = windowBytes;
    const std::size_t groupEnd =
        endOfGroupAcross(sentence, characterStartAtOrBefore(sentence, start + windowBytes));
    mustCut = false;
    if (groupEnd > start + windowBytes) {
      length = triedLength(std::min(longestWindowBytes, groupEnd - start + windowBytes));
    }
    bool afterFailure = false;
    while (true) {
      const std::size_t end =
          characterStartAtOrBefore(sentence, std::min(sentence.size(), start + length));
      const bool last = end == sentence.size();
      std::string_view window = sentence.substr(start, end - start);
      if (!last && window.size() > windowBytes) {
        copy.assign(window);
        window = copy;
      }
      // MeCab may read the byte after the window, which the sentence holds (or its NUL).
      const LookUpTables* const wordByWord =
          holdsGroupLongerThan(window, longestGroupCharacters) ? mecab.lookUpTables() : nullptr;
      // A window tried again after one that failed is the beginning of that one: the lattice
      // keeps what the failed parse found there.
      const bool parsed = afterFailure && wordByWord != nullptr
                              ? lattice->parseBeginningOfFailed(window, *wordByWord)
                              : lattice->parse(window, wordByWord);
      afterFailure = !parsed;
      if (!parsed) {
        if (length == windowBytes) {
          return std::nullopt;
        }
        // The best path of a long window can cost more than MeCab allows: a shorter one.
        const std::optional<std::size_t> failedAt = lattice->failedAt();
        failedLength = std::min(failedLength, failedAt.value_or(length));
        length = lengthAfterFailure(length, failedAt);
        shorterLength = std::min(shorterLength, length);
        mustCut = true;
        continue;
      }
      // Past 65,535 bytes of white space after the last word filed, MeCab looks nothing up: one
      // parse of the whole text ends there, as the window's does (mecabLookUpBytes).
      if (!last && window.size() > mecabLookUpBytes + cutMarginBytes &&
          lattice->lastEnd() + mecabLookUpBytes + cutMarginBytes < window.size()) {
        tokens.append(lattice->bestPath(), start, window.size());
        return tokens.take();
      }
      const std::optional<std::size_t> cut =
          last ? window.size()
               : cutOf(*lattice, window, *spaces, window.size() - cutMarginBytes,
                       mustCut || length >= longestWindowBytes);
      if (cut) {
        tokens.append(lattice->bestPath(), start, *cut);
        start += *cut;
        break;
      }
      length = triedLength(std::min(longestWindowBytes, length * windowGrowth));
    }
  }
  return tokens.take();
}

// The tokens through the process's model; an empty text has none, whether MeCab starts or not.
std::optional<std::vector<Token>> processTokens(std::string_view text, bool inOnePiece) {
  if (text.empty()) {
    return std::vector<Token>{};
  }
  const MecabEngine* const mecab = processMecab();
  if (mecab == nullptr) {
    return std::nullopt;
  }
  return tokenizeIn(*mecab, text, inOnePiece, Lattice::kept);
}

} // namespace

bool available() {
  return processMecab() != nullptr;
}

bool isKana(char32_t scalar) {
  static constexpr char32_t firstHiragana = 0x3041;
  static constexpr char32_t lastHiragana = 0x3096;
  static constexpr char32_t firstKatakana = 0x30A1;
  static constexpr char32_t lastKatakana = 0x30FA;
  static constexpr char32_t longMark = 0x30FC;
  return (scalar >= firstHiragana && scalar <= lastHiragana) ||
         (scalar >= firstKatakana && scalar <= lastKatakana) || scalar == longMark;
}

bool isKanaText(std::string_view text) {
  return summarise(text).allKana;
}

std::optional<std::vector<Token>> tokenize(std::string_view text) {
  return processTokens(text, false);
}

std::optional<std::vector<Token>> tokenizeInOnePiece(std::string_view text) {
  return processTokens(text, true);
}

std::optional<std::vector<Token>> tokenizeWith(const MecabEngine& engine, std::string_view text,
                                               bool inOnePiece) {
  return tokenizeIn(engine, text, inOnePiece, Lattice::own);
}

} // namespace tessel::JapaneseTokenizer
