#include "TesselCore/tokenizer/MecabEngineInternal.h"

#include "TesselCore/tokenizer/GuardedBytes.h"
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

// The version whose dictionary lookup and best path the pieces of long groups follow.
constexpr std::string_view piecesMecabVersion = "0.996";

// MeCab 0.996's dictionary file: ten 32-bit fields (the version second, the size of the double
// array seventh), the charset's name in 32 bytes, then the double array of the words' bytes.
constexpr std::size_t headerFields = 10;
constexpr std::size_t charsetBytes = 32;
constexpr std::size_t headerBytes = headerFields * sizeof(std::uint32_t) + charsetBytes;
constexpr std::size_t versionField = 1;
constexpr std::size_t arrayBytesField = 6;
constexpr std::uint32_t dictionaryVersion = 102;

// The double array (Darts, as MeCab builds it) is a list of units, a signed base and an unsigned
// check. A node of the trie is a unit whose base b is its own: the unit b + byte + 1 is its child
// by that byte when that unit's check is b, and the unit b itself ends a word there when its
// check is b and its base negative. Unit 0 is the root; a unit whose check is 0 is free.
struct Unit {
  std::int32_t base = 0;
  std::uint32_t check = 0;
};
static_assert(sizeof(Unit) == 8, "a unit as MeCab writes it");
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

std::uint32_t fieldAt(std::string_view bytes, std::size_t offset) {
  std::uint32_t value = 0;
  std::memcpy(&value, bytes.data() + offset, sizeof value); // MeCab writes them as in memory
  return value;
}

// The depth in the trie of each unit that has been asked for: the bytes from the root to it.
class TrieDepths {
public:
  explicit TrieDepths(const std::vector<Unit>& units)
      : units_(units), nodeOfBase_(units.size(), noUnit), depth_(units.size(), noUnit) {
    for (std::uint32_t i = 0; i < units.size(); ++i) {
      const std::int32_t base = units[i].base;
      if ((i == 0 || units[i].check != 0) && base > 0 &&
          static_cast<std::size_t>(base) < units.size()) {
        nodeOfBase_[static_cast<std::size_t>(base)] = i;
      }
    }
    depth_[0] = 0;
  }

  // The depth of the node whose base is `base`; absent where the array does not lead back to the
  // root from it.
  std::optional<std::uint32_t> ofNodeWithBase(std::uint32_t base) {
    if (base >= nodeOfBase_.size() || nodeOfBase_[base] == noUnit) {
      return std::nullopt;
    }
    std::uint32_t unit = nodeOfBase_[base];
    path_.clear();
    while (depth_[unit] == noUnit) {
      const std::uint32_t parentBase = units_[unit].check;
      if (path_.size() == units_.size() || parentBase >= nodeOfBase_.size() ||
          nodeOfBase_[parentBase] == noUnit) {
        return std::nullopt; // a loop, or a unit of no node
      }
      path_.push_back(unit);
      unit = nodeOfBase_[parentBase];
    }
    std::uint32_t depth = depth_[unit];
    for (auto step = path_.rbegin(); step != path_.rend(); ++step) {
      depth_[*step] = ++depth;
    }
    return depth;
  }

private:
  const std::vector<Unit>& units_;
  std::vector<std::uint32_t> nodeOfBase_;
  std::vector<std::uint32_t> depth_;
  std::vector<std::uint32_t> path_;
};

// The longest word of the model's dictionaries; absent where one of them cannot be read.
std::optional<std::size_t> longestWordOf(const MeCab::Model& model) {
  std::size_t longest = 0;
  for (const MeCab::DictionaryInfo* info = model.dictionary_info(); info != nullptr;
       info = info->next) {
    const std::optional<std::size_t> ofThis =
        info->filename != nullptr ? longestWordBytes(info->filename) : std::nullopt;
    if (!ofThis) {
      return std::nullopt;
    }
    longest = std::max(longest, *ofThis);
  }
  return longest;
}

} // namespace

std::optional<std::size_t> longestWordBytes(const std::filesystem::path& dictionary) {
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
  if (fieldAt(fields, versionField * sizeof(std::uint32_t)) != dictionaryVersion ||
      file->view().size() - headerBytes < arrayBytes || arrayBytes % sizeof(Unit) != 0 ||
      arrayBytes / sizeof(Unit) >= noUnit) {
    return std::nullopt;
  }
  std::vector<Unit> units(arrayBytes / sizeof(Unit));
  if (!file->read([&] {
        std::memcpy(static_cast<void*>(units.data()), file->view().data() + headerBytes,
                    arrayBytes);
      })) {
    return std::nullopt;
  }
  TrieDepths depths(units);
  std::size_t longest = 0;
  for (std::uint32_t i = 1; i < units.size(); ++i) {
    if (units[i].check == i && units[i].base < 0) {
      const std::optional<std::uint32_t> depth = depths.ofNodeWithBase(i);
      if (!depth) {
        return std::nullopt;
      }
      longest = std::max<std::size_t>(longest, *depth);
    }
  }
  return longest;
}

std::optional<std::size_t> MecabEngine::longestWord() const {
  std::call_once(longestWordRead_, [this] { longestWord_ = longestWordOf(*model); });
  return longestWord_;
}

// What the pieces of long groups rest on (WordLatticeInternal.h).
bool MecabEngine::piecesHold() const {
  if (std::string_view(MeCab::Model::version()) != piecesMecabVersion) {
    return false;
  }
  const std::optional<std::size_t> longest = longestWord();
  return longest && *longest <= pieceReachBytes;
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
  static const MecabEngine* const started = startMecab(systemConfiguration).release();
  return started;
}

} // namespace tessel::JapaneseTokenizer
