#include "TesselCore/tokenizer/JapaneseTokenizer.h"

#include "TesselCore/base/Ascii.h"
#include "TesselCore/base/IcuText.h"
#include "TesselCore/base/KanaFold.h"
#include "TesselCore/base/LargeBlock.h"
#include "TesselCore/base/Scalars.h"
#include "TesselCore/base/Utf16.h"
#include "TesselCore/tokenizer/CharacterClasses.h"
#include "TesselCore/tokenizer/FeatureFields.h"

#include <algorithm>
#include <array>
#include <cctype>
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

// A thread keeps its lattice between calls (building one costs ten times a short parse), but
// not after a text this long, so that one long text does not pin its memory.
constexpr std::size_t keptLatticeLimitBytes = std::size_t{64} * 1024;

// The model and one tagger for the whole process. Tagger::parse(Lattice*) is safe across
// threads as long as each call has its own lattice. Never destroyed: lattices of threads that
// end after static destruction still refer to the model.
struct Engine {
  MeCab::Model* model = nullptr;
  MeCab::Tagger* tagger = nullptr;
};

bool isUtf8Charset(const char* charset) {
  if (charset == nullptr) {
    return false;
  }
  std::string name;
  for (const char* c = charset; *c != '\0'; ++c) {
    if (*c != '-' && *c != '_') {
      name.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(*c))));
    }
  }
  return name == "utf8";
}

const Engine* start() {
  std::unique_ptr<MeCab::Model> model(MeCab::createModel(""));
  if (!model) {
    return nullptr;
  }
  for (const MeCab::DictionaryInfo* info = model->dictionary_info(); info != nullptr;
       info = info->next) {
    if (!isUtf8Charset(info->charset)) {
      return nullptr;
    }
  }
  MeCab::Tagger* tagger = model->createTagger();
  if (tagger == nullptr) {
    return nullptr;
  }
  return new Engine{model.release(), tagger};
}

const Engine* engine() {
  static const Engine* const started = start();
  return started;
}

struct LatticeDelete {
  void operator()(MeCab::Lattice* lattice) const { delete lattice; }
};
using LatticePtr = std::unique_ptr<MeCab::Lattice, LatticeDelete>;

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

// Both folds are hiraganaScalars made into a string (a direct scalar map that leaves ー and
// ヷ..ヺ alone); on the well-formed sentence katakanaToHiragana gives it without a scalar array.
std::string readingOf(std::string_view surface, const std::vector<std::string>& features) {
  const ScalarSummary summary = summarise(surface);
  if (summary.allKana) {
    return katakanaToHiragana(surface);
  }
  if (!summary.hasDictionaryReadScalar || features.size() <= readingField ||
      features[readingField] == noValue) {
    return {};
  }
  return katakanaToHiragana(features[readingField]);
}

PartOfSpeech partOfSpeechOf(std::vector<std::string>& features) {
  features.resize(std::max<std::size_t>(features.size(), 4), std::string(noValue));
  return {std::move(features[0]), std::move(features[1]), std::move(features[2]),
          std::move(features[3])};
}

// Long texts go to MeCab in pieces, so that its lattice stays small and a run of one character
// class cannot make it quadratic.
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
// may be one of several nouns) is cut at its last word end that no word straddles; the words on
// either side of such a cut may differ from those of one parse of the whole text.
constexpr std::size_t windowBytes = std::size_t{4} * 1024;

// The longest stretch of a text that one word of the lattice can cover: IPADIC's longest word is
// 78 bytes and MeCab makes unknown words of at most 24 characters. A cut keeps this much of the
// window after it, so that the words beginning there are those of the whole text.
constexpr std::size_t longestWordBytes = 256;

// MeCab groups a run of characters of one class into an unknown word and looks for the run's end
// from each of its characters (CharacterClasses.h), so a run of n characters costs n * n / 2
// steps. A run of characters that all share a class that groups, longer than this, does not go
// to MeCab whole. Nothing else is shortened or cut: a stretch where letters, digits and symbols
// alternate costs MeCab little, and the windows bound what it costs.
//
// Only the words that overlap such a run may differ from those of one parse, for MeCab's best
// path through a run decides the words on either side of it. A cut inside the run makes its
// piece begin or end there as a sentence does, which can change the run's first or last word and
// so the neighbour's part of speech (から + あ×255 + Pro made Pro a noun rather than an
// interjection). Two things keep the neighbours as they are:
// - A stretch of the run that repeats every repeatPeriod characters (one character repeated, or
//   two, three, four, five or six in turn: ああああ, ｗｗｗｗ, ワロタワロタ) looks alike to MeCab
//   wherever one looks into it, and its words are paired off from one end or the other as both
//   ends decide, at any length, so no cut inside it is safe. It is shortened instead: a whole
//   number of periods is taken out of its middle, repeatKeepCharacters from either end, MeCab
//   parses the text with the shorter stretch, whose ends and length modulo the period are those
//   of the whole, and the periods taken out are parsed on their own and their words put in where
//   the shorter stretch has a word end next to the place they came from.
// - What is left longer than longestRunCharacters is cut every longestRunCharacters characters
//   from its start, but never nearer than runCutMarginCharacters to its end.
// Of 30,000 texts with a run of 257 to 556 characters between pieces of prose (random hiragana,
// katakana or Latin letters, one character or a word of two to five repeated, random hiragana
// and then a word repeated), none gave another token outside the run than one parse. Cut every
// 256 characters as they came, 86 did; with the margin but without the shortening, 39, each of
// them with a repeating run.
constexpr std::size_t longestRunCharacters = 256;

// A cut nearer to a run's end than this can change the word after the run: MeCab makes an
// unknown word of a run's rest only when at most 24 characters remain, and a piece that ends or
// begins with a run too short lets that word, or a dictionary word, take the run's edge. In
// 3,000 texts with a run of 257 to 556 random hiragana, katakana or Latin letters between pieces
// of prose, one cut 48 characters inside the run still changed a neighbour, and none from 64 on;
// this is twice that. The last piece of a run is then up to 383 characters long.
constexpr std::size_t runCutMarginCharacters = 128;

// The period of the repeating stretches that are shortened: every period up to 6 divides it.
constexpr std::size_t repeatPeriod = 60;

// What a shortened stretch keeps on either side of the periods taken out: more than IPADIC's
// longest word (78 bytes), so that every word that MeCab may make near its ends, and the word in
// which the periods go, lie inside the stretch as it repeats. A stretch this long on both sides
// and at least one period besides is shortened; what is left is shorter than
// longestRunCharacters.
constexpr std::size_t repeatKeepCharacters = 96;
static_assert(2 * repeatKeepCharacters + repeatPeriod <= longestRunCharacters);

// MeCab's white space (IPADIC's SPACE class): skipped between words.
bool isMecabSpace(char byte) {
  return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\v';
}

// The classes of the character at `start`, of those that group; none for white space.
std::uint16_t groupingClassesAt(std::string_view sentence, std::size_t start, UChar32 scalar) {
  return isMecabSpace(sentence[start])
             ? 0
             : characterClassesOf(static_cast<char32_t>(scalar)) & groupingClasses;
}

// Periods taken out of a repeating stretch: `bytes` bytes of the sentence that stood at `at` of
// the text that MeCab parses (the sentence less the stretches taken out before).
struct Removal {
  std::size_t at = 0;
  std::size_t bytes = 0;
};

// How the sentence goes to MeCab: the text it parses (the sentence less the removals, or the
// sentence itself when there are none), the removals in order, whether a run too long to parse
// whole is left in it, and the most tokens the sentence can give (every token holds at least one
// character that is not white space).
struct Plan {
  std::string shortened;
  std::vector<Removal> removals;
  std::vector<TextRange> longRuns; // in the sentence
  bool longRunsLeft = false;
  std::size_t mostTokens = 0;
};

// Finds the repeating stretches of the long runs of a sentence and plans their removals.
class RunScan {
public:
  explicit RunScan(std::string_view sentence) : sentence_(sentence) {}

  Plan plan(bool shorten) {
    Plan plan;
    // Removals with `at` in the sentence, until the shortened text is made.
    std::vector<Removal> removals;
    for (std::size_t i = 0; i < sentence_.size();) {
      const std::size_t start = i;
      const UChar32 scalar = detail::nextScalar(sentence_, i);
      const std::uint16_t classes = groupingClassesAt(sentence_, start, scalar);
      plan.mostTokens += isMecabSpace(sentence_[start]) ? 0 : 1;
      if ((runClasses_ & classes) == 0) {
        endRun(start, shorten, removals, plan);
        runClasses_ = classes;
      } else {
        runClasses_ &= classes;
      }
      // Whether the stretch that repeats every period goes on: a character unlike the one a
      // period back ends it, and a new one may begin a period less one back.
      const std::size_t slot = runLength_ % repeatPeriod;
      if (runLength_ >= repeatPeriod && recent_[slot] != scalar) {
        endRepeat();
        repeatStart_ = runLength_ + 1 - repeatPeriod;
        repeatStartByte_ = recentStart_[(slot + 1) % repeatPeriod];
      }
      recent_[slot] = scalar;
      recentStart_[slot] = start;
      ++runLength_;
    }
    endRun(sentence_.size(), shorten, removals, plan);

    std::size_t taken = 0;
    std::size_t from = 0;
    for (Removal& removal : removals) {
      plan.shortened.append(sentence_.substr(from, removal.at - from));
      from = removal.at + removal.bytes;
      removal.at -= taken;
      taken += removal.bytes;
    }
    if (!removals.empty()) {
      plan.shortened.append(sentence_.substr(from));
    }
    plan.removals = std::move(removals);
    return plan;
  }

private:
  // A repeating stretch long enough to shorten, of the run being read.
  struct Repeat {
    std::size_t startByte;
    std::size_t characters;
  };

  void endRepeat() {
    const std::size_t characters = runLength_ - repeatStart_;
    if (characters >= 2 * repeatKeepCharacters + repeatPeriod) {
      repeats_.push_back({repeatStartByte_, characters});
    }
  }

  // Ends the run before `endByte`: when it is too long to parse whole, plans the removal of each
  // of its repeating stretches, and tells whether it stays too long.
  void endRun(std::size_t endByte, bool shorten, std::vector<Removal>& removals, Plan& plan) {
    endRepeat();
    if (runLength_ > longestRunCharacters) {
      plan.longRuns.push_back({runStartByte_, endByte - runStartByte_});
      std::size_t left = runLength_;
      if (shorten) {
        for (const Repeat& repeat : repeats_) {
          const std::size_t periods = (repeat.characters - 2 * repeatKeepCharacters) / repeatPeriod;
          const std::size_t removed = periods * repeatPeriod;
          // From the middle of the stretch: skip to it, then measure one period.
          std::size_t at = repeat.startByte;
          for (std::size_t skipped = 0; skipped < (repeat.characters - removed) / 2; ++skipped) {
            detail::nextScalar(sentence_, at);
          }
          std::size_t periodEnd = at;
          for (std::size_t counted = 0; counted < repeatPeriod; ++counted) {
            detail::nextScalar(sentence_, periodEnd);
          }
          removals.push_back({at, periods * (periodEnd - at)});
          left -= removed;
        }
      }
      plan.longRunsLeft = plan.longRunsLeft || left > longestRunCharacters;
    }
    repeats_.clear();
    runLength_ = 0;
    runStartByte_ = endByte;
    repeatStart_ = 0;
    repeatStartByte_ = endByte;
  }

  std::string_view sentence_;
  // The classes that every character of the run so far is in, of those that group.
  std::uint16_t runClasses_ = 0;
  std::size_t runLength_ = 0; // characters of the run so far
  std::size_t runStartByte_ = 0;
  // The run's last repeatPeriod characters and where each begins, by index modulo the period.
  std::array<UChar32, repeatPeriod> recent_{};
  std::array<std::size_t, repeatPeriod> recentStart_{};
  std::size_t repeatStart_ = 0; // the index in the run where the repeating stretch begins
  std::size_t repeatStartByte_ = 0;
  std::vector<Repeat> repeats_;
};

// The ends of the segments of the text MeCab parses: a cut every longestRunCharacters
// characters of a run of one class, counted from its start, except nearer than
// runCutMarginCharacters to its end; the last end is the text's.
std::vector<std::size_t> segmentEnds(std::string_view text) {
  std::vector<std::size_t> ends;
  std::uint16_t runClasses = 0;
  std::size_t runLength = 0;  // characters of the run so far
  std::size_t pieceStart = 0; // characters of the run before its last cut
  // A cut not yet runCutMarginCharacters from the run's end: where, and after how many
  // characters of the run.
  std::optional<std::pair<std::size_t, std::size_t>> pending;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t start = i;
    const UChar32 scalar = detail::nextScalar(text, i);
    const std::uint16_t classes = groupingClassesAt(text, start, scalar);
    if ((runClasses & classes) == 0) {
      runClasses = classes;
      runLength = 0;
      pieceStart = 0;
      pending.reset();
    } else {
      runClasses &= classes;
    }
    if (runLength == pieceStart + longestRunCharacters) {
      pending = {start, runLength};
      pieceStart = runLength;
    }
    ++runLength;
    if (pending && runLength == pending->second + runCutMarginCharacters) {
      ends.push_back(pending->first);
      pending.reset();
    }
  }
  ends.push_back(text.size());
  return ends;
}

// The tokens of a text built piece by piece: UTF-16 offsets are counted on from the last token.
// MeCab parses the planned text, whose offsets are the sentence's less the removals before them;
// the words of each removal go in before the first word of the parsed text at or after it.
class TokenList {
public:
  TokenList(const Sentence& repaired, std::string_view parsed, const std::vector<Removal>& removals,
            std::size_t mostTokens)
      : repaired_(repaired), parsed_(parsed), removals_(removals) {
    // One allocation: growing a long list moves every token again and touches new pages. The
    // list of some 400 KB of Japanese passes 32 MiB, where malloc maps it afresh on every call.
    tokens_.reserve(mostTokens);
    preferHugePages(tokens_.data(), tokens_.capacity() * sizeof(Token));
  }

  // Appends the words of the lattice's best path that end at or before `until`; the lattice
  // holds a part of the parsed text, and `until` is an offset in it. Stops before a word that
  // begins at or after the next removal and returns the removal's bytes in the sentence, which
  // go in before that word: the caller appends their words (appendRemoved), then calls again
  // with the same lattice to go on.
  std::optional<std::pair<std::size_t, std::size_t>> append(const MeCab::Lattice& lattice,
                                                            std::size_t until) {
    for (const MeCab::Node* node = lattice.bos_node(); node != nullptr; node = node->next) {
      const std::optional<std::size_t> start = startOf(*node, parsed_, parsedCursor_);
      if (!start) {
        continue;
      }
      const std::size_t end = *start + node->length;
      if (end > until) {
        break;
      }
      if (nextRemoval_ < removals_.size() && *start >= removals_[nextRemoval_].at) {
        const std::size_t bytes = removals_[nextRemoval_].bytes;
        const std::size_t from = *start + shift_;
        shift_ += bytes;
        ++nextRemoval_;
        return std::pair{from, bytes};
      }
      parsedCursor_ = end;
      add(*start + shift_, *node);
    }
    return std::nullopt;
  }

  // Appends the words of the lattice's best path, which holds a part of a removal in the
  // sentence.
  void appendRemoved(const MeCab::Lattice& lattice) {
    for (const MeCab::Node* node = lattice.bos_node(); node != nullptr; node = node->next) {
      if (const std::optional<std::size_t> start = startOf(*node, repaired_.text, cursor_)) {
        add(*start, *node);
      }
    }
  }

  std::vector<Token> take() { return std::move(tokens_); }

private:
  // Where a word of the best path begins in the text its lattice holds a part of; absent for the
  // sentence's ends, for an empty node and for one outside the text or before `from`. MeCab skips
  // white space, so the range comes from where the surface points; surfaces are not
  // NUL-terminated.
  static std::optional<std::size_t> startOf(const MeCab::Node& node, std::string_view text,
                                            std::size_t from) {
    if (node.stat == MECAB_BOS_NODE || node.stat == MECAB_EOS_NODE || node.length == 0) {
      return std::nullopt;
    }
    const auto* const textEnd = text.data() + text.size();
    if (node.surface < text.data() + from || node.surface > textEnd ||
        node.length > static_cast<std::size_t>(textEnd - node.surface)) {
      return std::nullopt;
    }
    return static_cast<std::size_t>(node.surface - text.data());
  }

  // Appends the word of the node, which begins at `start` of the sentence.
  void add(std::size_t start, const MeCab::Node& node) {
    const std::string_view sentence = repaired_.text;
    const std::size_t end = start + node.length;
    const std::string_view surface = sentence.substr(start, node.length);
    const std::size_t utf16Start =
        cursorUtf16_ + utf16Length(sentence.substr(cursor_, start - cursor_));
    const std::size_t utf16End = utf16Start + utf16Length(surface);
    cursor_ = end;
    cursorUtf16_ = utf16End;

    std::vector<std::string> features =
        featureFields(node.feature != nullptr ? std::string_view(node.feature) : "");
    Token& token = tokens_.emplace_back();
    token.surface = surface;
    token.reading = readingOf(surface, features);
    token.bytes = {repaired_.original(start), repaired_.original(end) - repaired_.original(start)};
    token.utf16 = {utf16Start, utf16End - utf16Start};
    token.partOfSpeech = partOfSpeechOf(features);
  }

  const Sentence& repaired_;
  std::string_view parsed_;
  const std::vector<Removal>& removals_;
  std::vector<Token> tokens_;
  std::size_t nextRemoval_ = 0;
  std::size_t shift_ = 0;        // bytes of the sentence removed before the parsed cursor
  std::size_t parsedCursor_ = 0; // offset in the parsed text up to which its words are appended
  std::size_t cursor_ = 0;       // offset in the sentence up to which UTF-16 units are counted
  std::size_t cursorUtf16_ = 0;  // UTF-16 units before `cursor_`
};

// True when joining any word that ends at `offset` to any word that begins there costs what
// beginning a sentence with that word costs, plus an amount that depends on the first word only.
bool joinsLikeASentenceStart(const MeCab::Model& model, const MeCab::Lattice& lattice,
                             std::size_t offset) {
  const unsigned short sentenceStart = lattice.bos_node()->rcAttr;
  const MeCab::Node* const beginning = lattice.begin_nodes(offset);
  if (beginning == nullptr) {
    return false;
  }
  for (const MeCab::Node* left = lattice.end_nodes(offset); left != nullptr; left = left->enext) {
    std::optional<int> difference;
    for (const MeCab::Node* right = beginning; right != nullptr; right = right->bnext) {
      const int joined = model.transition_cost(left->rcAttr, right->lcAttr) -
                         model.transition_cost(sentenceStart, right->lcAttr);
      if (difference.value_or(joined) != joined) {
        return false;
      }
      difference = joined;
    }
  }
  return true;
}

// Where the window is cut: an offset in it, after at least one word, at most `limit`; see
// windowBytes. The window was parsed into the lattice from `window`.
std::size_t cutOf(const MeCab::Model& model, const MeCab::Lattice& lattice, std::string_view window,
                  std::size_t limit) {
  // straddled[i] > 0 when some word of the lattice begins before offset i and ends after it.
  std::vector<int> straddled(window.size() + 2, 0);
  for (std::size_t position = 0; position <= window.size(); ++position) {
    for (const MeCab::Node* node = lattice.begin_nodes(position); node != nullptr;
         node = node->bnext) {
      const auto start = static_cast<std::size_t>(node->surface - window.data());
      if (node->length > 1 && start < window.size()) {
        ++straddled[start + 1];
        --straddled[std::min(start + node->length, window.size() + 1)];
      }
    }
  }
  for (std::size_t i = 1; i < straddled.size(); ++i) {
    straddled[i] += straddled[i - 1];
  }
  std::vector<std::size_t> wordEnds;
  for (const MeCab::Node* node = lattice.bos_node(); node != nullptr; node = node->next) {
    if (node->stat != MECAB_BOS_NODE && node->stat != MECAB_EOS_NODE && node->length > 0) {
      const auto end = static_cast<std::size_t>(node->surface - window.data()) + node->length;
      if (end <= limit) {
        wordEnds.push_back(end);
      }
    }
  }
  std::optional<std::size_t> fallback;
  for (auto end = wordEnds.rbegin(); end != wordEnds.rend(); ++end) {
    if (straddled[*end] != 0) {
      continue;
    }
    std::size_t nextWord = *end;
    while (nextWord < window.size() && isMecabSpace(window[nextWord])) {
      ++nextWord;
    }
    if (nextWord + longestWordBytes <= window.size() &&
        joinsLikeASentenceStart(model, lattice, *end)) {
      return *end;
    }
    fallback = fallback.value_or(*end);
  }
  if (fallback) {
    return *fallback;
  }
  if (!wordEnds.empty()) {
    return wordEnds.back();
  }
  // Only white space before the limit: cut at a character start within it.
  std::size_t cut = limit;
  while (cut > 1 && isUtf8Continuation(window[cut])) {
    --cut;
  }
  return cut;
}

// Appends the words of a removal: the periods of a repeating stretch, parsed on their own in
// pieces of at most longestRunCharacters characters, with a lattice of their own.
bool parseRemoved(const Engine& mecab, std::string_view removed, TokenList& tokens) {
  thread_local LatticePtr removedLattice;
  if (!removedLattice) {
    removedLattice.reset(mecab.model->createLattice());
  }
  if (!removedLattice) {
    return false;
  }
  for (std::size_t start = 0; start < removed.size();) {
    std::size_t end = start;
    for (std::size_t characters = 0; characters < longestRunCharacters && end < removed.size();
         ++characters) {
      detail::nextScalar(removed, end);
    }
    // A removal lies inside a run, before the rest of the stretch: MeCab may read the byte after.
    removedLattice->set_sentence(removed.data() + start, end - start);
    if (!mecab.tagger->parse(removedLattice.get())) {
      removedLattice->clear();
      return false;
    }
    tokens.appendRemoved(*removedLattice);
    removedLattice->clear();
    start = end;
  }
  return true;
}

enum class Cutting { none, pieces };

std::optional<std::vector<Token>> tokenizeIn(std::string_view text, Cutting cutting) {
  if (text.empty()) {
    return std::vector<Token>{};
  }
  const Engine* const mecab = engine();
  if (mecab == nullptr) {
    return std::nullopt;
  }
  // MeCab keeps a pointer to this buffer until the lattice is cleared or parses again.
  const Sentence repaired = sentenceOf(text);
  const std::string_view sentence = repaired.text;
  const bool inOnePiece = cutting == Cutting::none;

  thread_local LatticePtr keptLattice;
  LatticePtr ownLattice;
  MeCab::Lattice* lattice = nullptr;
  if (!inOnePiece || sentence.size() <= keptLatticeLimitBytes) {
    if (!keptLattice) {
      keptLattice.reset(mecab->model->createLattice());
    }
    lattice = keptLattice.get();
  } else {
    ownLattice.reset(mecab->model->createLattice());
    lattice = ownLattice.get();
  }
  if (lattice == nullptr) {
    return std::nullopt;
  }

  const Plan plan = RunScan(sentence).plan(!inOnePiece);
  const std::string_view parsed = plan.removals.empty() ? sentence : plan.shortened;
  const std::vector<std::size_t> ends = !inOnePiece && plan.longRunsLeft
                                            ? segmentEnds(parsed)
                                            : std::vector<std::size_t>{parsed.size()};
  TokenList tokens(repaired, parsed, plan.removals, plan.mostTokens);
  std::size_t start = 0;
  for (const std::size_t segmentEnd : ends) {
    while (start < segmentEnd) {
      std::size_t end = inOnePiece ? segmentEnd : std::min(segmentEnd, start + windowBytes);
      while (end < segmentEnd && isUtf8Continuation(parsed[end])) {
        --end; // the text is well-formed: a window ends before a character
      }
      // MeCab may read the byte after the window, which the text holds (or its NUL).
      lattice->set_sentence(parsed.data() + start, end - start);
      if (!mecab->tagger->parse(lattice)) {
        // The lattice holds pointers into `parsed`, which may not outlive this call.
        lattice->clear();
        return std::nullopt;
      }
      std::size_t cut = end;
      if (end < segmentEnd) {
        cut = start + cutOf(*mecab->model, *lattice, parsed.substr(start, end - start),
                            end - start - longestWordBytes);
      }
      while (const auto removed = tokens.append(*lattice, cut)) {
        if (!parseRemoved(*mecab, sentence.substr(removed->first, removed->second), tokens)) {
          lattice->clear();
          return std::nullopt;
        }
      }
      lattice->clear();
      start = cut;
    }
  }
  return tokens.take();
}

} // namespace

bool available() {
  return engine() != nullptr;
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
  return tokenizeIn(text, Cutting::pieces);
}

std::optional<std::vector<Token>> tokenizeInOnePiece(std::string_view text) {
  return tokenizeIn(text, Cutting::none);
}

std::vector<TextRange> longRuns(std::string_view text) {
  const Sentence repaired = sentenceOf(text);
  std::vector<TextRange> runs = RunScan(repaired.text).plan(false).longRuns;
  for (TextRange& run : runs) {
    const std::size_t end = repaired.original(run.location + run.length);
    run.location = repaired.original(run.location);
    run.length = end - run.location;
  }
  return runs;
}

} // namespace tessel::JapaneseTokenizer
