#pragma once
// MeCab's look-up made here where it finds unknown words only: at a place where none of the
// dictionaries has a word and no word of a whole group can begin (CharacterClasses.h: deep inside
// a long group, or at a kanji), MeCab makes the unknown words of the character's class, a batch for
// each length up to the class's while the next character shares a class with the first, or one of
// the first character alone where the class has no length. The classes and their words are read
// from the files MeCab reads (char.bin and unk.dic in the system dictionary's folder, copied; the
// double arrays of the loaded dictionaries, mapped and read only inside guarded reads,
// GuardedBytes.h), and what they give is checked against MeCab's own look-up of every class when
// they are read.
//
// Internal to the tokenizer (not installed): it includes MeCab.

#include "TesselCore/tokenizer/GuardedBytes.h"
#include "TesselCore/tokenizer/WordLatticeInternal.h"

#include <cstddef>
#include <cstdint>
#include <mecab.h>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessel::JapaneseTokenizer {

// The information MeCab's character table (char.bin in the system dictionary's folder) gives
// each UCS-2 value below 0xFFFF, and the number of its classes, whose names follow the count.
struct CharacterTable {
  std::string file;
  std::uint32_t classCount = 0;
  std::vector<std::uint32_t> characters;
};

// The model's table; absent where it cannot be read or is not in MeCab 0.996's form.
std::optional<CharacterTable> characterTableOf(const MeCab::Model& model);

// The characters the model's MeCab skips before a word: those that share a class with U+0020,
// and then with the one before them. Absent where the table cannot be read, or where such a
// character is not ASCII or has classes other than U+0020's (then what follows it is skipped
// as well, which no set of bytes says).
std::optional<SpaceBytes> spaceBytesOf(const MeCab::Model& model);

class UnknownWords {
public:
  // Read for the model; null where a file cannot be read or what it gives differs from MeCab's
  // look-up.
  static std::unique_ptr<const UnknownWords> of(const MeCab::Model& model);

  // Sets `places[i]` to 1 where a look-up whose words begin at offset i of the well-formed text
  // gives unknown words only, which wordsAt makes, else to 0; the offsets before `from` are not
  // looked at and may stay 0. False where a dictionary could not be read (then no place is set).
  bool mark(std::string_view text, std::vector<std::uint8_t>& places, std::size_t from = 0) const;

  // Where the words of a look-up at the offset begin: past the white space MeCab skips.
  std::size_t wordStart(std::string_view text, std::size_t offset) const;

  // Appends the words of a look-up whose words begin at a place that mark set, in MeCab's order.
  void appendWordsAt(std::string_view text, std::size_t start, LatticeWords& words) const;

private:
  // A dictionary's double array, where its file is mapped.
  struct Trie {
    std::shared_ptr<const GuardedBytes> file;
    std::size_t arrayOffset = 0;
    std::uint32_t units = 0;
  };
  // An unknown word of a class: its connection classes, cost and features.
  struct Word {
    unsigned short leftContext = 0;
    unsigned short rightContext = 0;
    short cost = 0;
    const char* feature = nullptr;
  };

  UnknownWords() = default;
  std::uint32_t infoAt(std::string_view text, std::size_t offset, std::size_t& length) const;
  bool read(const MeCab::Model& model);
  bool agreesWithMecab(const MeCab::Model& model);

  std::vector<std::uint32_t> characters_;     // char.bin's information of each UCS-2 value
  std::vector<std::vector<Word>> classWords_; // unk.dic's words of each class, in its order
  std::vector<bool> checked_;                 // classes whose words agree with MeCab's look-up
  std::string features_;                      // unk.dic's features
  std::vector<Trie> tries_;                   // of the loaded dictionaries
  std::uint32_t space_ = 0;                   // the information of U+0020
};

} // namespace tessel::JapaneseTokenizer
