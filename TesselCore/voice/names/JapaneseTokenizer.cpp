#include "TesselCore/voice/names/JapaneseTokenizer.h"

#include "TesselCore/base/IcuText.h"
#include "TesselCore/base/KanaFold.h"
#include "TesselCore/base/Utf16.h"
#include "TesselCore/voice/names/FeatureFields.h"

#include <algorithm>
#include <cctype>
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
  bool wellFormed = detail::isAscii(text);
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

  thread_local LatticePtr keptLattice;
  LatticePtr ownLattice;
  MeCab::Lattice* lattice = nullptr;
  if (sentence.size() <= keptLatticeLimitBytes) {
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
  lattice->set_sentence(sentence.data(), sentence.size());
  const bool parsed = mecab->tagger->parse(lattice);
  std::vector<Token> tokens;
  std::size_t cursor = 0;      // byte offset in `sentence` up to which UTF-16 units are counted
  std::size_t cursorUtf16 = 0; // UTF-16 units before `cursor`
  for (const MeCab::Node* node = parsed ? lattice->bos_node() : nullptr; node != nullptr;
       node = node->next) {
    if (node->stat == MECAB_BOS_NODE || node->stat == MECAB_EOS_NODE || node->length == 0) {
      continue;
    }
    // MeCab skips white space, so the range comes from where the surface points. Surfaces are
    // not NUL-terminated; a node outside the sentence or behind the last one is passed over.
    const auto* const sentenceEnd = sentence.data() + sentence.size();
    if (node->surface < sentence.data() + cursor || node->surface > sentenceEnd ||
        node->length > static_cast<std::size_t>(sentenceEnd - node->surface)) {
      continue;
    }
    const auto start = static_cast<std::size_t>(node->surface - sentence.data());
    const std::size_t end = start + node->length;
    const std::string_view surface = sentence.substr(start, node->length);
    const std::size_t utf16Start =
        cursorUtf16 + utf16Length(sentence.substr(cursor, start - cursor));
    const std::size_t utf16End = utf16Start + utf16Length(surface);
    cursor = end;
    cursorUtf16 = utf16End;

    std::vector<std::string> features =
        featureFields(node->feature != nullptr ? std::string_view(node->feature) : "");
    Token token;
    token.surface = std::string(surface);
    token.reading = readingOf(surface, features);
    token.bytes = {repaired.original(start), repaired.original(end) - repaired.original(start)};
    token.utf16 = {utf16Start, utf16End - utf16Start};
    token.partOfSpeech = partOfSpeechOf(features);
    tokens.push_back(std::move(token));
  }
  // The lattice holds pointers into `sentence`, which may not outlive this call.
  lattice->clear();
  if (!parsed) {
    return std::nullopt;
  }
  return tokens;
}

} // namespace tessel::JapaneseTokenizer
