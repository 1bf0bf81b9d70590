#include "TesselCore/tokenizer/UnknownWordsInternal.h"

#include "TesselCore/base/Scalars.h"
#include "TesselCore/tokenizer/MecabDictionaryFile.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <optional>
#include <unicode/utf8.h>

namespace tessel::JapaneseTokenizer {
namespace {

using mecabDictionary::Entry;
using mecabDictionary::fieldAt;
using mecabDictionary::headerBytes;
using mecabDictionary::Unit;
using mecabDictionary::unitAt;

// char.bin: the number of classes, their names in 32 bytes each, then 32 bits for each UCS-2
// value below 0xFFFF: the bits of its classes in the low 18, the number of its first class in
// the next 8, then the length of its class's unknown words in 4, and whether the class groups.
constexpr std::size_t classNameBytes = 32;
constexpr std::uint32_t characterValues = 0xFFFF;
constexpr std::uint32_t typeBits = 0x3FFFF;
constexpr unsigned firstClassShift = 18;
constexpr std::uint32_t firstClassMask = 0xFF;
constexpr unsigned lengthShift = 26;
constexpr std::uint32_t lengthMask = 0xF;
constexpr unsigned groupShift = 30;

// The information of a value char.bin has none for (MeCab reads past its table there).
constexpr std::uint32_t noInformation = UINT32_MAX;

std::uint32_t typeOf(std::uint32_t info) {
  return info & typeBits;
}
std::uint32_t firstClassOf(std::uint32_t info) {
  return (info >> firstClassShift) & firstClassMask;
}
std::uint32_t lengthOf(std::uint32_t info) {
  return (info >> lengthShift) & lengthMask;
}
bool groupsOf(std::uint32_t info) {
  return ((info >> groupShift) & 1U) != 0;
}

// MeCab 0.996 makes the word of a whole group where at most this many characters of the group
// follow the one it looks up (its max-grouping-size, which IPADIC leaves as it is).
constexpr std::size_t groupWordFollowers = 24;

// A probe of a class repeats one of its characters this often: enough for no group word.
constexpr std::size_t probeCharacters = groupWordFollowers + 6;

// The longest word the check walks down to in a dictionary's trie.
constexpr std::size_t longestProbeWord = 255;

// True when a word of the trie begins at `start` of the text. The walk is MeCab's prefix search.
bool beginsWord(const char* array, std::uint32_t units, std::string_view text, std::size_t start) {
  auto b = static_cast<std::uint32_t>(unitAt(array, 0).base);
  for (std::size_t i = start;; ++i) {
    if (b < units) {
      const Unit here = unitAt(array, b);
      if (here.check == b && here.base < 0) {
        return true;
      }
    }
    if (i == text.size()) {
      return false;
    }
    const std::uint32_t child = b + static_cast<unsigned char>(text[i]) + 1;
    if (child >= units) {
      return false;
    }
    const Unit next = unitAt(array, child);
    if (next.check != b) {
      return false;
    }
    b = static_cast<std::uint32_t>(next.base);
  }
}

// The first word of the trie in byte order, into `word` (whose capacity must hold
// longestProbeWord bytes); false where the walk finds none.
bool firstWord(const char* array, std::uint32_t units, std::string& word) {
  auto b = static_cast<std::uint32_t>(unitAt(array, 0).base);
  while (word.size() < longestProbeWord) {
    if (b < units) {
      const Unit here = unitAt(array, b);
      if (here.check == b && here.base < 0) {
        return !word.empty();
      }
    }
    bool descended = false;
    for (unsigned byte = 1; byte <= UINT8_MAX && !descended; ++byte) {
      const std::uint32_t child = b + byte + 1;
      if (child < units && unitAt(array, child).check == b) {
        word.push_back(static_cast<char>(byte));
        b = static_cast<std::uint32_t>(unitAt(array, child).base);
        descended = true;
      }
    }
    if (!descended) {
      return false;
    }
  }
  return false;
}

// The bytes of a file read whole; empty where it cannot be read.
std::string contentsOf(const std::filesystem::path& path) {
  const std::shared_ptr<const GuardedBytes> file = GuardedBytes::map(path);
  if (!file) {
    return {};
  }
  std::string bytes(file->view().size(), '\0');
  if (!file->read([&] { std::memcpy(bytes.data(), file->view().data(), bytes.size()); })) {
    return {};
  }
  return bytes;
}

// The sizes a dictionary's header gives: of the double array, the entries and the features.
struct DictionarySizes {
  std::size_t array = 0;
  std::size_t entries = 0;
  std::size_t features = 0;
};

std::optional<DictionarySizes> sizesOf(std::string_view header, std::size_t fileBytes) {
  if (header.size() < headerBytes ||
      fieldAt(header, mecabDictionary::versionField * sizeof(std::uint32_t)) !=
          mecabDictionary::version) {
    return std::nullopt;
  }
  const DictionarySizes sizes{
      .array = fieldAt(header, mecabDictionary::arrayBytesField * sizeof(std::uint32_t)),
      .entries = fieldAt(header, mecabDictionary::entryBytesField * sizeof(std::uint32_t)),
      .features = fieldAt(header, mecabDictionary::featureBytesField * sizeof(std::uint32_t))};
  if (headerBytes + sizes.array + sizes.entries + sizes.features != fileBytes ||
      sizes.array % sizeof(Unit) != 0 || sizes.array / sizeof(Unit) >= UINT32_MAX ||
      sizes.array == 0 || sizes.entries % sizeof(Entry) != 0) {
    return std::nullopt;
  }
  return sizes;
}

} // namespace

std::optional<CharacterTable> characterTableOf(const MeCab::Model& model) {
  const MeCab::DictionaryInfo* const system = model.dictionary_info();
  if (system == nullptr || system->filename == nullptr) {
    return std::nullopt;
  }
  CharacterTable table;
  table.file = contentsOf(std::filesystem::path(system->filename).parent_path() / "char.bin");
  if (table.file.size() < sizeof table.classCount) {
    return std::nullopt;
  }
  std::memcpy(&table.classCount, table.file.data(), sizeof table.classCount);
  const std::size_t namesBytes = std::size_t{table.classCount} * classNameBytes;
  if (table.classCount == 0 || table.classCount > firstClassMask + 1 ||
      table.file.size() !=
          sizeof table.classCount + namesBytes + characterValues * sizeof(std::uint32_t)) {
    return std::nullopt;
  }
  table.characters.resize(characterValues);
  std::memcpy(table.characters.data(), table.file.data() + sizeof table.classCount + namesBytes,
              table.characters.size() * sizeof(std::uint32_t));
  return table;
}

std::optional<SpaceBytes> spaceBytesOf(const MeCab::Model& model) {
  const std::optional<CharacterTable> table = characterTableOf(model);
  if (!table) {
    return std::nullopt;
  }
  static constexpr char32_t firstNonAscii = 0x80;
  // MeCab reads a scalar above U+FFFF as U+0000: U+0000 may not be white space either.
  const std::uint32_t space = typeOf(table->characters[' ']);
  SpaceBytes bytes;
  for (char32_t c = 0; c < characterValues; ++c) {
    const std::uint32_t type = typeOf(table->characters[c]);
    if ((type & space) == 0) {
      continue;
    }
    if (c == 0 || c >= firstNonAscii || type != space) {
      return std::nullopt;
    }
    bytes.isSpace[c] = true;
  }
  return bytes;
}

std::unique_ptr<const UnknownWords> UnknownWords::of(const MeCab::Model& model) {
  std::unique_ptr<UnknownWords> words(new UnknownWords());
  if (!words->read(model) || !words->agreesWithMecab(model)) {
    return nullptr;
  }
  return words;
}

bool UnknownWords::read(const MeCab::Model& model) {
  const MeCab::DictionaryInfo* const system = model.dictionary_info();
  if (system == nullptr || system->filename == nullptr) {
    return false;
  }
  for (const MeCab::DictionaryInfo* info = system; info != nullptr; info = info->next) {
    const std::shared_ptr<const GuardedBytes> file =
        info->filename != nullptr ? GuardedBytes::map(info->filename) : nullptr;
    std::array<char, headerBytes> header{};
    if (!file || file->view().size() < headerBytes ||
        !file->read([&] { std::memcpy(header.data(), file->view().data(), headerBytes); })) {
      return false;
    }
    const std::optional<DictionarySizes> sizes =
        sizesOf({header.data(), header.size()}, file->view().size());
    if (!sizes) {
      return false;
    }
    tries_.push_back({.file = file,
                      .arrayOffset = headerBytes,
                      .units = static_cast<std::uint32_t>(sizes->array / sizeof(Unit))});
  }

  // MeCab reads the classes and their unknown words from the system dictionary's folder.
  const std::filesystem::path folder = std::filesystem::path(system->filename).parent_path();
  std::optional<CharacterTable> table = characterTableOf(model);
  if (!table) {
    return false;
  }
  const std::string& classes = table->file;
  const std::uint32_t classCount = table->classCount;
  characters_ = std::move(table->characters);
  space_ = characters_[' '];

  const std::string unknown = contentsOf(folder / "unk.dic");
  const std::optional<DictionarySizes> sizes = sizesOf(unknown, unknown.size());
  if (!sizes) {
    return false;
  }
  const char* const array = unknown.data() + headerBytes;
  const auto units = static_cast<std::uint32_t>(sizes->array / sizeof(Unit));
  const char* const entries = array + sizes->array;
  const std::size_t entryCount = sizes->entries / sizeof(Entry);
  features_.assign(entries + sizes->entries, sizes->features);
  // Each class's words are those of the key that is its name (MeCab's exact match search).
  for (std::uint32_t c = 0; c < classCount; ++c) {
    const char* const nameStart = classes.data() + sizeof classCount + c * classNameBytes;
    const std::string_view name(nameStart, strnlen(nameStart, classNameBytes));
    auto b = static_cast<std::uint32_t>(unitAt(array, 0).base);
    bool found = !name.empty();
    for (std::size_t i = 0; i < name.size() && found; ++i) {
      const std::uint32_t child = b + static_cast<unsigned char>(name[i]) + 1;
      found = child < units && unitAt(array, child).check == b;
      b = found ? static_cast<std::uint32_t>(unitAt(array, child).base) : b;
    }
    const Unit end = found && b < units ? unitAt(array, b) : Unit{};
    if (!found || b >= units || end.check != b || end.base >= 0) {
      return false;
    }
    const auto value = static_cast<std::uint32_t>(-end.base - 1);
    static constexpr unsigned countBits = 8;
    const std::size_t first = value >> countBits;
    const std::size_t count = value & ((1U << countBits) - 1);
    if (first + count > entryCount) {
      return false;
    }
    std::vector<Word>& ofClass = classWords_.emplace_back();
    for (std::size_t i = first; i < first + count; ++i) {
      Entry entry;
      std::memcpy(&entry, entries + i * sizeof(Entry), sizeof entry);
      if (entry.feature >= features_.size()) {
        return false;
      }
      ofClass.push_back({.leftContext = entry.leftContext,
                         .rightContext = entry.rightContext,
                         .cost = entry.cost,
                         .feature = features_.data() + entry.feature});
    }
  }
  checked_.assign(classCount, true);
  return true;
}

// Each class is looked up by MeCab at a character of it where these words say they know the
// words, and must give them; a class without such a character is never made here. A word of the
// dictionaries must be found where MeCab finds it.
bool UnknownWords::agreesWithMecab(const MeCab::Model& model) {
  const std::unique_ptr<MeCab::Lattice> lattice(model.createLattice());
  if (!lattice) {
    return false;
  }
  std::vector<bool> agrees(checked_.size(), false);
  std::vector<bool> tried(checked_.size(), false);
  std::vector<std::uint8_t> places;
  LatticeWords ours;
  for (char32_t c = '!'; c < characterValues; ++c) {
    const std::uint32_t first = firstClassOf(characters_[c]);
    if (U_IS_SURROGATE(c) || first >= tried.size() || tried[first]) {
      continue;
    }
    std::string probe;
    const std::string character = fromScalar(c);
    for (std::size_t i = 0; i < probeCharacters; ++i) {
      probe += character;
    }
    if (!mark(probe, places)) {
      return false;
    }
    if (places[0] == 0) {
      continue;
    }
    tried[first] = true;
    ours.clear();
    appendWordsAt(probe, 0, ours);
    lattice->clear();
    std::size_t index = 0;
    bool same = true;
    for (const MeCab::Node* node =
             model.lookup(probe.data(), probe.data() + probe.size(), lattice.get());
         node != nullptr && same; node = node->bnext, ++index) {
      same = index < ours.size() && node->stat == MECAB_UNK_NODE && node->surface == probe.data() &&
             node->length == ours[index].length && node->lcAttr == ours[index].leftContext &&
             node->rcAttr == ours[index].rightContext && node->wcost == ours[index].wordCost &&
             node->feature != nullptr && std::strcmp(node->feature, ours[index].feature) == 0;
    }
    agrees[first] = same && index == ours.size();
  }

  for (const Trie& trie : tries_) {
    std::string word;
    word.reserve(longestProbeWord);
    bool walked = false;
    if (!trie.file->read([&] {
          walked = firstWord(trie.file->view().data() + trie.arrayOffset, trie.units, word);
        }) ||
        !walked) {
      return false;
    }
    lattice->clear();
    bool found = false;
    for (const MeCab::Node* node =
             model.lookup(word.data(), word.data() + word.size(), lattice.get());
         node != nullptr; node = node->bnext) {
      found = found || (node->stat == MECAB_NOR_NODE && node->length == word.size());
    }
    if (!found) {
      return false;
    }
  }
  checked_ = agrees;
  return true;
}

std::uint32_t UnknownWords::infoAt(std::string_view text, std::size_t offset,
                                   std::size_t& length) const {
  // MeCab's reading of UTF-8: a value above U+FFFF counts as 0.
  const auto lead = static_cast<unsigned char>(text[offset]);
  if (U8_IS_SINGLE(lead)) {
    length = 1;
    return characters_[lead];
  }
  length = U8_COUNT_TRAIL_BYTES(lead) + 1;
  if (length < 2 || length > 4 || offset + length > text.size()) {
    length = 1;
    return noInformation;
  }
  if (length == 4) {
    return characters_[0];
  }
  std::size_t i = offset;
  UChar32 value = 0;
  U8_NEXT_UNSAFE(text.data(), i, value);
  return static_cast<std::uint32_t>(value) < characterValues ? characters_[value] : noInformation;
}

bool UnknownWords::mark(std::string_view text, std::vector<std::uint8_t>& places,
                        std::size_t from) const {
  places.assign(text.size(), 0);
  // From the end, a character at a time: how many characters go on each character's group after
  // it, up to the most that tells whether MeCab makes the group's word, and the information of the
  // characters that its class's words may reach (at most lengthMask after it, in a ring indexed
  // by the count of characters from the end). No list of a long window's characters is made: on
  // a thread's first call its pages cost more than the walk.
  std::array<std::uint32_t, lengthMask + 1> ahead{};
  std::size_t following = 0;
  std::size_t fromEnd = 0; // characters after the one at hand
  for (std::size_t end = text.size(); end > from; ++fromEnd) {
    std::size_t start = end - 1;
    while (start > 0 && U8_IS_TRAIL(text[start])) {
      --start;
    }
    std::size_t length = 0;
    const std::uint32_t info = infoAt(text, start, length);
    const auto after = [&](std::size_t m) { return ahead[(fromEnd - m) & lengthMask]; };
    const bool goesOn = fromEnd > 0 && info != noInformation && after(1) != noInformation &&
                        (typeOf(info) & typeOf(after(1))) != 0;
    following = goesOn ? std::min(following + 1, groupWordFollowers + 1) : 0;
    if (info != noInformation && firstClassOf(info) < checked_.size() &&
        checked_[firstClassOf(info)] && (!groupsOf(info) || following > groupWordFollowers)) {
      bool known = true;
      for (std::size_t m = 1; m <= lengthOf(info) && m <= fromEnd; ++m) {
        known = known && after(m) != noInformation;
      }
      places[start] = known ? 1 : 0;
    }
    ahead[fromEnd & lengthMask] = info;
    end = start;
  }
  for (const Trie& trie : tries_) {
    const bool read = trie.file->read([&] {
      const char* const array = trie.file->view().data() + trie.arrayOffset;
      for (std::size_t start = from; start < text.size(); ++start) {
        if (places[start] != 0 && beginsWord(array, trie.units, text, start)) {
          places[start] = 0;
        }
      }
    });
    if (!read) {
      std::fill(places.begin(), places.end(), 0);
      return false;
    }
  }
  return true;
}

std::size_t UnknownWords::wordStart(std::string_view text, std::size_t offset) const {
  std::uint32_t previous = space_;
  std::size_t start = offset;
  while (start < text.size()) {
    std::size_t length = 0;
    const std::uint32_t info = infoAt(text, start, length);
    if (info == noInformation || (typeOf(previous) & typeOf(info)) == 0) {
      break;
    }
    previous = info;
    start += length;
  }
  return start;
}

void UnknownWords::appendWordsAt(std::string_view text, std::size_t start,
                                 LatticeWords& words) const {
  std::size_t firstLength = 0;
  const std::uint32_t info = infoAt(text, start, firstLength);
  const std::vector<Word>& ofClass = classWords_[firstClassOf(info)];
  // A word for each length up to the class's, while the next character shares a class with the
  // first; one of the first character where the class has no length.
  std::array<std::size_t, lengthMask + 1> lengths{};
  std::size_t count = 0;
  std::size_t end = start + firstLength;
  for (std::uint32_t i = 1; i <= lengthOf(info); ++i) {
    lengths[count++] = end - start;
    if (end == text.size()) {
      break;
    }
    std::size_t length = 0;
    if ((typeOf(info) & typeOf(infoAt(text, end, length))) == 0) {
      break;
    }
    end += length;
  }
  if (count == 0) {
    lengths[count++] = firstLength;
  }
  // MeCab puts each word it makes first in the list.
  for (std::size_t m = count; m-- > 0;) {
    for (std::size_t k = ofClass.size(); k-- > 0;) {
      const Word& word = ofClass[k];
      words.push_back({.start = static_cast<std::uint32_t>(start),
                       .length = static_cast<std::uint32_t>(lengths[m]),
                       .feature = word.feature,
                       .leftContext = word.leftContext,
                       .rightContext = word.rightContext,
                       .wordCost = word.cost});
    }
  }
}

} // namespace tessel::JapaneseTokenizer
