#include "TesselCore/tokenizer/MecabEngineInternal.h"

#include "TesselCore/base/LargeBlock.h"
#include "TesselCore/tokenizer/GuardedBytes.h"
#include "TesselCore/tokenizer/MecabDictionaryFile.h"
#include "TesselCore/tokenizer/UnknownWordsInternal.h"
#include "TesselCore/tokenizer/WordLatticeInternal.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace tessel::JapaneseTokenizer {
namespace {

// The version whose look-up and best path a parse word by word follows.
constexpr std::string_view wordByWordMecabVersion = "0.996";

using mecabDictionary::arrayBytesField;
using mecabDictionary::fieldAt;
using mecabDictionary::headerBytes;
using mecabDictionary::Unit;
using mecabDictionary::unitAt;
using mecabDictionary::versionField;
constexpr std::uint32_t noUnit = UINT32_MAX;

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

// Where a node lies in the trie: its depth (the bytes from the root to it) and the first of them.
struct TriePlace {
  std::uint32_t depth = 0;
  unsigned char firstByte = 0;
};

// The place in the trie of each unit that has been asked for. The storage is allocated up front,
// so that the array can be walked where it is mapped, inside a guarded read, which may not
// allocate (GuardedBytes.h).
class TrieDepths {
public:
  explicit TrieDepths(std::uint32_t units) {
    // Some 12 MB for IPADIC, filled once: in whole huge pages, where the kernel gives them, the
    // first long text's wait for them is a fraction (LargeBlock.h).
    nodeOfBase_.assign(units, noUnit);
    depth_.assign(units, noUnit);
    firstByte_.assign(units, 0);
    depth_[0] = 0;
  }

  // Notes which unit holds each base.
  void index(const char* array) {
    for (std::uint32_t i = 0; i < nodeOfBase_.size(); ++i) {
      const Unit unit = unitAt(array, i);
      if ((i == 0 || unit.check != 0) && unit.base > 0 &&
          static_cast<std::size_t>(unit.base) < nodeOfBase_.size()) {
        nodeOfBase_[static_cast<std::size_t>(unit.base)] = i;
      }
    }
  }

  // The place of the node whose base is `base`; absent where the array does not lead back to the
  // root from it.
  std::optional<TriePlace> ofNodeWithBase(const char* array, std::uint32_t base) {
    if (base >= nodeOfBase_.size() || nodeOfBase_[base] == noUnit) {
      return std::nullopt;
    }
    // Up to the nearest unit of known depth, counting the steps, then up the same way again to
    // note the depth of each unit on the way. Every step is checked both times: the mapped file
    // may change meanwhile.
    // A child's unit lies its byte and one past its parent's base, which is its check.
    std::uint32_t known = nodeOfBase_[base];
    std::uint32_t belowRoot = known;
    std::uint32_t steps = 0;
    while (depth_[known] == noUnit) {
      const std::optional<std::uint32_t> parent = parentOf(array, known);
      if (!parent || steps == nodeOfBase_.size()) {
        return std::nullopt; // a loop, or a unit of no node
      }
      belowRoot = known;
      known = *parent;
      ++steps;
    }
    const std::uint32_t depth = depth_[known] + steps;
    if (depth == 0) {
      return TriePlace{}; // the root
    }
    const auto firstByte = static_cast<unsigned char>(
        depth_[known] == 0 ? belowRoot - unitAt(array, belowRoot).check - 1 : firstByte_[known]);
    std::uint32_t unit = nodeOfBase_[base];
    for (std::uint32_t step = 0; step < steps; ++step) {
      depth_[unit] = depth - step;
      firstByte_[unit] = firstByte;
      const std::optional<std::uint32_t> parent = parentOf(array, unit);
      if (!parent) {
        return std::nullopt;
      }
      unit = *parent;
    }
    return TriePlace{.depth = depth, .firstByte = firstByte};
  }

private:
  // The unit of the node that `unit` is a child of; absent where there is none.
  std::optional<std::uint32_t> parentOf(const char* array, std::uint32_t unit) const {
    const std::uint32_t parentBase = unitAt(array, unit).check;
    if (parentBase >= nodeOfBase_.size() || nodeOfBase_[parentBase] == noUnit) {
      return std::nullopt;
    }
    return nodeOfBase_[parentBase];
  }

  LargeList<std::uint32_t> nodeOfBase_;
  LargeList<std::uint32_t> depth_;
  LargeList<unsigned char> firstByte_;
};

// The longest words of the model's dictionaries; absent where one of them cannot be read.
std::optional<LongestWords> longestWordsOf(const MeCab::Model& model) {
  LongestWords longest{};
  for (const MeCab::DictionaryInfo* info = model.dictionary_info(); info != nullptr;
       info = info->next) {
    const std::optional<LongestWords> ofThis =
        info->filename != nullptr ? longestWordsIn(info->filename) : std::nullopt;
    if (!ofThis) {
      return std::nullopt;
    }
    std::transform(longest.begin(), longest.end(), ofThis->begin(), longest.begin(),
                   [](std::size_t a, std::size_t b) { return std::max(a, b); });
  }
  return longest;
}

// True when MeCab makes no word of a whole group of Latin letters from a place with
// lookupReachCharacters of the group from there on, so that a look-up that reads that far tells
// whether it makes one (its max-grouping-size, 24 unless a dicrc sets it).
bool groupWordsWithinReach(const MeCab::Model& model) {
  const std::unique_ptr<MeCab::Lattice> lattice(model.createLattice());
  if (!lattice) {
    return false;
  }
  const std::string run(lookupReachCharacters, 'a');
  for (const MeCab::Node* node = model.lookup(run.data(), run.data() + run.size(), lattice.get());
       node != nullptr; node = node->bnext) {
    if (node->length == run.size()) {
      return false;
    }
  }
  return true;
}

} // namespace

std::optional<LongestWords> longestWordsIn(const std::filesystem::path& dictionary) {
  const std::shared_ptr<const GuardedBytes> file = GuardedBytes::map(dictionary);
  if (!file || file->view().size() < headerBytes) {
    return std::nullopt;
  }
  std::array<char, headerBytes> header{};
  if (!file->read([&] { std::memcpy(header.data(), file->view().data(), headerBytes); })) {
    return std::nullopt;
  }
  const std::string_view fields(header.data(), header.size());
  const std::size_t arrayBytes = fieldAt(fields, arrayBytesField * sizeof(std::uint32_t));
  if (fieldAt(fields, versionField * sizeof(std::uint32_t)) != mecabDictionary::version ||
      file->view().size() - headerBytes < arrayBytes || arrayBytes % sizeof(Unit) != 0 ||
      arrayBytes / sizeof(Unit) >= noUnit) {
    return std::nullopt;
  }
  const auto units = static_cast<std::uint32_t>(arrayBytes / sizeof(Unit));
  if (units == 0) {
    return std::nullopt;
  }
  TrieDepths depths(units);
  std::optional<LongestWords> longest = LongestWords{};
  const bool read = file->read([&] {
    const char* const array = file->view().data() + headerBytes;
    depths.index(array);
    for (std::uint32_t i = 1; i < units; ++i) {
      const Unit unit = unitAt(array, i);
      if (unit.check == i && unit.base < 0) {
        const std::optional<TriePlace> place = depths.ofNodeWithBase(array, i);
        if (!place) {
          longest = std::nullopt;
          return;
        }
        std::size_t& ofFirstByte = (*longest)[place->firstByte];
        ofFirstByte = std::max<std::size_t>(ofFirstByte, place->depth);
      }
    }
  });
  return read ? longest : std::nullopt;
}

std::optional<std::size_t> longestWordBytes(const std::filesystem::path& dictionary) {
  const std::optional<LongestWords> longest = longestWordsIn(dictionary);
  return longest ? std::optional(*std::max_element(longest->begin(), longest->end()))
                 : std::nullopt;
}

const std::optional<LongestWords>& MecabEngine::longestWords() const {
  std::call_once(longestWordsRead_, [this] { longestWords_ = longestWordsOf(*model); });
  return longestWords_;
}

const std::optional<SpaceBytes>& MecabEngine::spaceBytes() const {
  std::call_once(spaceBytesRead_, [this] { spaceBytes_ = spaceBytesOf(*model); });
  return spaceBytes_;
}

std::optional<std::size_t> MecabEngine::longestWord() const {
  const std::optional<LongestWords>& longest = longestWords();
  return longest ? std::optional(*std::max_element(longest->begin(), longest->end()))
                 : std::nullopt;
}

void MecabEngine::prepare() const {
  longestWords();
  spaceBytes();
  lookUpTables();
}

// What parsing word by word rests on (WordLatticeInternal.h).
const LookUpTables* MecabEngine::lookUpTables() const {
  std::call_once(lookUpTablesBuilt_, [this] {
    const MeCab::DictionaryInfo* system = model->dictionary_info();
    if (std::string_view(MeCab::Model::version()) != wordByWordMecabVersion || system == nullptr ||
        !longestWords() || !spaceBytes() || !groupWordsWithinReach(*model)) {
      return;
    }
    // MeCab's connection table has a column for each right class and a row for each left class,
    // as many as its system dictionary counts (MeCab checks that they agree when it starts).
    lookUpTables_ = std::make_unique<LookUpTables>(LookUpTables{
        .longestWords = *longestWords(),
        .spaces = *spaceBytes(),
        .costs = std::make_unique<ConnectionCosts>(*model, system->lsize, system->rsize),
        .unknownWords = UnknownWords::of(*model)});
  });
  return lookUpTables_.get();
}

std::unique_ptr<MecabEngine> startMecab(const std::filesystem::path& configuration) {
  // The configuration named on the command line is the only one MeCab reads; the arguments are
  // not split at spaces, so any path will do.
  std::string rcfile = configuration.string();
  std::array<char*, 3> arguments = {const_cast<char*>("tessel"), const_cast<char*>("-r"),
                                    rcfile.data()};
  std::unique_ptr<MeCab::Model> model(
      MeCab::createModel(static_cast<int>(arguments.size()), arguments.data()));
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
  return std::make_unique<MecabEngine>(model.release(), tagger);
}

const MecabEngine* processMecab() {
  static const MecabEngine* const started = [] {
    MecabEngine* const engine = startMecab(systemConfiguration).release();
    if (engine != nullptr) {
      engine->prepare();
    }
    return engine;
  }();
  return started;
}

} // namespace tessel::JapaneseTokenizer
