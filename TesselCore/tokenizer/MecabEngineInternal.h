#pragma once
// The MeCab model that the tokenizer runs on, and what it checks when the model starts.
//
// The model is built from the system's configuration file alone: MeCab would otherwise read the
// file that the MECABRC variable names or a user's ~/.mecabrc, where a user dictionary or another
// dictionary changes the tokens. Before it first cuts a text into windows, or parses a long group
// word by word (for the process's model: as the model starts), the tokenizer checks what they
// rest on: the longest word of the loaded dictionaries against the margin a window keeps after its
// cut, the white space the system dictionary's character table gives (both rest on it being ASCII
// characters of its own class), the longest word that begins with each byte (how far a look-up
// reads, WordLatticeInternal.h), MeCab's version (whose look-up and best path the parse word by
// word follows) and that it makes no word of a whole group from further away than a look-up
// reads. Where a window's margin does not hold, the text is parsed whole; where the rest does not,
// long groups are; where the white space is not bytes, both.
//
// Internal to the tokenizer (not installed): it includes MeCab.

#include "TesselCore/tokenizer/WordLatticeInternal.h"

#include <cstddef>
#include <filesystem>
#include <mecab.h>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

namespace tessel::JapaneseTokenizer {

// The file MeCab reads when nothing else is named (`mecab-config --sysconfdir`); Debian's
// packages install it selecting the UTF-8 IPADIC dictionary.
inline constexpr std::string_view systemConfiguration = "/etc/mecabrc";

// A model with a tagger over it. Tagger::parse(Lattice*) is safe across threads as long as each
// call has its own lattice, and every lattice must go before the model.
struct MecabEngine {
  MecabEngine(MeCab::Model* model, MeCab::Tagger* tagger) : model(model), tagger(tagger) {}
  ~MecabEngine() {
    delete tagger;
    delete model;
  }
  MecabEngine(const MecabEngine&) = delete;
  MecabEngine& operator=(const MecabEngine&) = delete;

  // The length in bytes of the longest word of the loaded dictionaries; absent where one of them
  // cannot be read. Read on the first call, which walks each dictionary's word trie (some 11 MB
  // for IPADIC): the tokenizer asks only when a text is longer than a window.
  std::optional<std::size_t> longestWord() const;

  // The same for the words that begin with each byte (WordLatticeInternal.h), read with it.
  const std::optional<LongestWords>& longestWords() const;

  // The white space MeCab skips before a word (WordLatticeInternal.h), read from the system
  // dictionary's character table on the first call; absent where no set of bytes says what it
  // skips. Windows and the parse word by word rest on it.
  const std::optional<SpaceBytes>& spaceBytes() const;

  // The tables a parse word by word reads (WordLatticeInternal.h): the longest words and a copy
  // of the connection costs, built on the first call. Null where long groups may not be parsed
  // word by word: MeCab's version is not the one that parse follows, the longest words of the
  // loaded dictionaries are not known, or MeCab makes the word of a group from further away than
  // a look-up reads.
  const LookUpTables* lookUpTables() const;

  bool wordByWordHolds() const { return lookUpTables() != nullptr; }

  // Reads all of the above now (some 35 ms for IPADIC, most of it the longest words), so that the
  // first text that needs them costs what the next one does.
  void prepare() const;

  MeCab::Model* const model;
  MeCab::Tagger* const tagger;

private:
  mutable std::once_flag longestWordsRead_;
  mutable std::optional<LongestWords> longestWords_;
  mutable std::once_flag spaceBytesRead_;
  mutable std::optional<SpaceBytes> spaceBytes_;
  mutable std::once_flag lookUpTablesBuilt_;
  mutable std::unique_ptr<LookUpTables> lookUpTables_;
};

// A model built from the configuration file alone; null when MeCab cannot start from it or a
// dictionary it loads is not in UTF-8.
std::unique_ptr<MecabEngine> startMecab(const std::filesystem::path& configuration);

// The process's model, built from systemConfiguration on first use and prepared (prepare); null
// when it cannot start.
// Never destroyed: lattices of threads that end after static destruction still refer to it.
const MecabEngine* processMecab();

// The length in bytes of the longest word of a compiled MeCab dictionary (sys.dic or a user
// dictionary, in the form of MeCab 0.996: version 102); absent when the file cannot be read or
// is not in that form.
std::optional<std::size_t> longestWordBytes(const std::filesystem::path& dictionary);

// The same for the words that begin with each byte: 0 for a byte that begins none.
std::optional<LongestWords> longestWordsIn(const std::filesystem::path& dictionary);

} // namespace tessel::JapaneseTokenizer
