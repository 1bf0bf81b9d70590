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
// steps. A run of characters that all share a class that groups, longer than this, is cut into
// pieces of this many characters before MeCab sees it; the words of such a run may then differ
// from those of one parse. Nothing else is cut: a stretch where letters, digits and symbols
// alternate costs MeCab little, and the windows bound what it costs.
constexpr std::size_t longestRunCharacters = 256;

// MeCab's white space (IPADIC's SPACE class): skipped between words.
bool isMecabSpace(char byte) {
  return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\v';
}

// How the sentence goes to MeCab: the ends of its segments, cut where a run of one class goes on
// too long (each but the last followed by the rest of the run), and the most tokens it can give:
// every token holds at least one character that is not white space.
struct Segments {
  std::vector<std::size_t> ends;
  std::size_t mostTokens = 0;
};

Segments segmentsOf(std::string_view sentence, bool cutRuns) {
  Segments segments;
  // The classes that every character of the run so far is in, of those that group.
  std::uint16_t runClasses = 0;
  std::size_t runLength = 0;
  for (std::size_t i = 0; i < sentence.size();) {
    const std::size_t start = i;
    const UChar32 c = detail::nextScalar(sentence, i);
    const bool space = isMecabSpace(sentence[start]);
    const std::uint16_t classes =
        space ? 0 : characterClassesOf(static_cast<char32_t>(c)) & groupingClasses;
    segments.mostTokens += space ? 0 : 1;
    if ((runClasses & classes) == 0) {
      runClasses = classes;
      runLength = 0;
    } else if (runLength == longestRunCharacters && cutRuns) {
      segments.ends.push_back(start);
      runClasses = classes;
      runLength = 0;
    } else {
      runClasses &= classes;
    }
    ++runLength;
  }
  segments.ends.push_back(sentence.size());
  return segments;
}

// The tokens of a text built piece by piece: UTF-16 offsets are counted on from the last token.
class TokenList {
public:
  TokenList(const Sentence& repaired, std::size_t mostTokens) : repaired_(repaired) {
    // One allocation: growing a long list moves every token again and touches new pages. The
    // list of some 400 KB of Japanese passes 32 MiB, where malloc maps it afresh on every call.
    tokens_.reserve(mostTokens);
    preferHugePages(tokens_.data(), tokens_.capacity() * sizeof(Token));
  }

  // Appends the words of the lattice's best path that end at or before `until` (an offset in the
  // sentence). The lattice holds a part of the sentence.
  void append(const MeCab::Lattice& lattice, std::size_t until) {
    const std::string_view sentence = repaired_.text;
    for (const MeCab::Node* node = lattice.bos_node(); node != nullptr; node = node->next) {
      if (node->stat == MECAB_BOS_NODE || node->stat == MECAB_EOS_NODE || node->length == 0) {
        continue;
      }
      // MeCab skips white space, so the range comes from where the surface points. Surfaces are
      // not NUL-terminated; a node outside the sentence or behind the last one is passed over.
      const auto* const sentenceEnd = sentence.data() + sentence.size();
      if (node->surface < sentence.data() + cursor_ || node->surface > sentenceEnd ||
          node->length > static_cast<std::size_t>(sentenceEnd - node->surface)) {
        continue;
      }
      const auto start = static_cast<std::size_t>(node->surface - sentence.data());
      const std::size_t end = start + node->length;
      if (end > until) {
        break;
      }
      const std::string_view surface = sentence.substr(start, node->length);
      const std::size_t utf16Start =
          cursorUtf16_ + utf16Length(sentence.substr(cursor_, start - cursor_));
      const std::size_t utf16End = utf16Start + utf16Length(surface);
      cursor_ = end;
      cursorUtf16_ = utf16End;

      std::vector<std::string> features =
          featureFields(node->feature != nullptr ? std::string_view(node->feature) : "");
      Token& token = tokens_.emplace_back();
      token.surface = surface;
      token.reading = readingOf(surface, features);
      token.bytes = {repaired_.original(start),
                     repaired_.original(end) - repaired_.original(start)};
      token.utf16 = {utf16Start, utf16End - utf16Start};
      token.partOfSpeech = partOfSpeechOf(features);
    }
  }

  std::vector<Token> take() { return std::move(tokens_); }

private:
  const Sentence& repaired_;
  std::vector<Token> tokens_;
  std::size_t cursor_ = 0;      // offset in the sentence up to which UTF-16 units are counted
  std::size_t cursorUtf16_ = 0; // UTF-16 units before `cursor_`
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

  const Segments segments = segmentsOf(sentence, !inOnePiece);
  TokenList tokens(repaired, segments.mostTokens);
  std::size_t start = 0;
  for (const std::size_t segmentEnd : segments.ends) {
    while (start < segmentEnd) {
      std::size_t end = inOnePiece ? segmentEnd : std::min(segmentEnd, start + windowBytes);
      while (end < segmentEnd && isUtf8Continuation(sentence[end])) {
        --end; // the sentence is well-formed: a window ends before a character
      }
      // MeCab may read the byte after the window, which the sentence holds (or its NUL).
      lattice->set_sentence(sentence.data() + start, end - start);
      if (!mecab->tagger->parse(lattice)) {
        // The lattice holds pointers into `sentence`, which may not outlive this call.
        lattice->clear();
        return std::nullopt;
      }
      std::size_t cut = end;
      if (end < segmentEnd) {
        cut = start + cutOf(*mecab->model, *lattice, sentence.substr(start, end - start),
                            end - start - longestWordBytes);
      }
      tokens.append(*lattice, cut);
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

} // namespace tessel::JapaneseTokenizer
