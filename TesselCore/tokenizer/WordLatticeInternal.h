#pragma once
// MeCab's lattice of one text, as the tokenizer walks it: the words MeCab looked up at each place
// and the best path through them.
//
// MeCab builds it in one parse, or word by word for a text that holds long groups of characters
// that MeCab makes into one unknown word (CharacterClasses.h): its parse looks for the end of such
// a group from each of its characters up to the text's end, so a whole group costs it the square
// of its length. Word by word, the words are looked up at each place that its parse would reach:
// by MeCab over no more of the text than the words found there can cover (lookupReachCharacters),
// or, where MeCab would find only unknown words that are made without it, here
// (UnknownWordsInternal.h); a place whose bytes up to there are those of the place before (a run
// of one character) takes that place's words. The best path through them is searched here, the
// way MeCab searches it: the same costs, the same order of candidates, the same choice among equal
// costs. The words, and so the tokens, are those of one parse of the whole text.
//
// Internal to the tokenizer (not installed): it includes MeCab.

#include "TesselCore/base/LargeBlock.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mecab.h>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

namespace tessel::JapaneseTokenizer {

// How far a look-up at a place reads past the first character of its words (after any white
// space). A word that MeCab finds there is a word of the dictionaries (as long as the longest
// that begins with that byte, MecabEngineInternal.h), an unknown word of at most two characters
// (IPADIC's char.def), or the unknown word of the rest of a group (CharacterClasses.h), which
// MeCab 0.996 makes only when at most 24 characters of the group follow the first (25 past it
// are enough to tell; one more is kept to spare). A look-up over that much of the text finds the
// words that one over the whole text finds, and walks at most that far along a group.
inline constexpr std::size_t lookupReachCharacters = 26;

// MeCab's look-up reads at most this many bytes from its place, white space included, and files
// each word it finds under its place plus the bytes from there to the word's end counted in 16
// bits (mecab_node_t::rlength): where the white space reaches that far, it makes a word of the
// character there (or a word of its dictionaries that begins there, searched up to the text's
// end) and files it back near its place.
inline constexpr std::size_t mecabLookUpBytes = 65535;

// Where MeCab files a word looked up at `offset`, whose surface ends at `end`.
inline std::size_t filedEnd(std::size_t offset, std::size_t end) {
  return offset + static_cast<std::uint16_t>(end - offset);
}

// The length in bytes of the longest word of the loaded dictionaries that begins with each byte.
using LongestWords = std::array<std::size_t, 256>;

// The characters a model's MeCab skips as white space before a word, where all of them are ASCII:
// those of the class of U+0020 in its system dictionary's character table (IPADIC's: space, tab,
// LF and VT; others add CR).
struct SpaceBytes {
  std::array<bool, 256> isSpace{};

  bool holds(char byte) const { return isSpace[static_cast<unsigned char>(byte)]; }
};

// MeCab's costs of joining two words, copied out of the model a row at a time as a parse first
// needs them (the whole table is some 3.5 MB for IPADIC, and copying it cost a run's first long
// call more than its parse), so that a parse word by word weighs a link without a call into
// MeCab. The model's costs lie in a table of `rightContexts` columns, one row per left
// connection class; a class outside it is asked of the model, as every cost is where there is no
// table. Safe to read from several threads.
class ConnectionCosts {
public:
  // The costs of the model, whose system dictionary has the given numbers of right and left
  // connection classes (as MeCab's connection table has them).
  ConnectionCosts(const MeCab::Model& model, std::size_t rightContexts, std::size_t leftContexts);

  bool holdsRight(unsigned short rightContext) const { return rightContext < rightContexts_; }

  // The costs of joining a word of each right class to one of the left class, where the table
  // holds it: null where it does not.
  const short* row(unsigned short leftContext) const {
    if (leftContext >= leftContexts_) {
      return nullptr;
    }
    if (!copied_[leftContext].load(std::memory_order_acquire)) {
      copyRow(leftContext);
    }
    return costs_.get() + std::size_t{leftContext} * rightContexts_;
  }

  int operator()(unsigned short rightContext, unsigned short leftContext) const {
    const short* const costs = holdsRight(rightContext) ? row(leftContext) : nullptr;
    return costs != nullptr ? costs[rightContext]
                            : model_.transition_cost(rightContext, leftContext);
  }

private:
  void copyRow(unsigned short leftContext) const;

  const MeCab::Model& model_;
  std::size_t rightContexts_;
  std::size_t leftContexts_;
  // Rows are written once, under the mutex, before their flag is set; never after.
  std::unique_ptr<short[]> costs_;
  std::unique_ptr<std::atomic<bool>[]> copied_;
  mutable std::mutex copying_;
};

class UnknownWords;

// What a parse word by word reads besides MeCab's model: how far the words that begin with each
// byte reach, the white space before a word, the costs of joining words, and the unknown words it
// makes without MeCab's look-up where it can (UnknownWordsInternal.h; null where it cannot).
struct LookUpTables {
  LongestWords longestWords{};
  SpaceBytes spaces;
  std::unique_ptr<ConnectionCosts> costs;
  std::shared_ptr<const UnknownWords> unknownWords;
};

// A word of the lattice: where its surface lies in the text (after any white space that MeCab
// skipped before it), its feature fields (in the dictionary's memory, which lives as long as the
// model) and the connection classes that join it to its neighbours.
struct LatticeWord {
  std::uint32_t start = 0;
  std::uint32_t length = 0;
  const char* feature = nullptr;
  unsigned short leftContext = 0;
  unsigned short rightContext = 0;
  short wordCost = 0;

  std::size_t end() const { return std::size_t{start} + length; }
};

// The lists of a parse word by word grow to some 250 bytes a byte of a long run of letters, filled
// on a thread's first long call: they are LargeLists.
using LatticeWords = LargeList<LatticeWord>;

class WordLattice {
public:
  WordLattice(const MeCab::Model& model, MeCab::Tagger& tagger);
  ~WordLattice();
  WordLattice(const WordLattice&) = delete;
  WordLattice& operator=(const WordLattice&) = delete;

  // Parses the text in one MeCab parse, or word by word with the model's tables when `tables` is
  // given. False when MeCab fails on the text. MeCab may read the byte after
  // the text, which must be readable (the NUL of a std::string, or more text); the text must be
  // well-formed UTF-8 and outlive the lattice's use, up to clear().
  bool parse(std::string_view text, const LookUpTables* tables);

  // Parses, as parse does, a text made of the first bytes of the last one, where that was parsed
  // word by word and failed (on MeCab's bound on the cost): the words and links of that parse
  // are kept up to where its look-ups read only bytes of both texts and joined on from there, and
  // where it failed before that place, this text fails too without another look-up. Elsewhere the
  // same as parse.
  bool parseBeginningOfFailed(std::string_view text, const LookUpTables& tables);

  // Where the last parse, word by word, failed: the offset at whose words no path below MeCab's
  // bound arrived (the text's length where none arrived at its end). Absent after a parse that
  // did not fail, or that failed in one piece.
  std::optional<std::size_t> failedAt() const {
    return failure_ ? std::optional(failure_->at) : std::nullopt;
  }

  // Lets go of the text and of MeCab's words: the lattice holds no words until the next parse.
  void clear();

  // Gives back the memory of MeCab's lattice where the longest text it parsed in one piece since
  // it was made was longer than `bytes`; the lists of a parse word by word stay.
  void releaseWholeParseLongerThan(std::size_t bytes);

  // The best path, in order; the text's ends are not in it, and neither is a word of no length.
  const LatticeWords& bestPath() const { return bestPath_; }

  // Calls `visit` with each word MeCab looked up at the offset, in its order: their surfaces
  // begin there or after white space. None where it looked up nothing (nothing ends there).
  template <typename Visit> void forEachWordFrom(std::size_t offset, Visit&& visit) const {
    if (text_.data() == nullptr) {
      return; // cleared
    }
    if (wordByWord_) {
      if (offset < from_.size()) {
        for (std::uint32_t i = from_[offset].first; i < from_[offset].second; ++i) {
          visit(words_[i]);
        }
      }
      return;
    }
    if (offset <= text_.size()) {
      for (const mecab_node_t* node = lattice_->begin_nodes(offset); node != nullptr;
           node = node->bnext) {
        if (node->stat != MECAB_EOS_NODE && isWordOfText(*node)) {
          visit(wordOf(*node));
        }
      }
    }
  }

  // Calls `visit` with each word whose surface ends at the offset, in MeCab's order, the text's
  // start included (as a word of no length at 0, with the sentence start's connection class).
  template <typename Visit> void forEachWordEndingAt(std::size_t offset, Visit&& visit) const {
    if (text_.data() == nullptr) {
      return; // cleared
    }
    if (wordByWord_) {
      for (std::uint32_t i = offset < lastEnding_.size() ? lastEnding_[offset] : none; i != none;
           i = links_[i].nextEnding) {
        visit(words_[i]);
      }
      return;
    }
    if (offset <= text_.size()) {
      for (const mecab_node_t* node = lattice_->end_nodes(offset); node != nullptr;
           node = node->enext) {
        visit(node->stat == MECAB_BOS_NODE ? LatticeWord{.rightContext = node->rcAttr}
                                           : wordOf(*node));
      }
    }
  }

  // The last offset where MeCab filed a word (filedEnd), the text's start at the least: the end of
  // the text joins the words there.
  std::size_t lastEnd() const;

  // What joining a word with the right connection class to one with the left class costs.
  int transitionCost(unsigned short rightContext, unsigned short leftContext) const {
    return model_.transition_cost(rightContext, leftContext);
  }

  // The connection class of the text's start.
  unsigned short sentenceStartContext() const { return sentenceStart_; }

private:
  static constexpr std::uint32_t none = UINT32_MAX;

  // How a word is joined: the best path to it and the list of words that end where it ends.
  struct Link {
    long pathCost = 0;               // of the best path from the text's start through the word
    std::uint32_t previous = none;   // the word before it on that path
    std::uint32_t nextEnding = none; // the word that ends where it ends and was joined before it
  };

  struct LatticeDelete {
    void operator()(MeCab::Lattice* lattice) const;
  };
  using LatticePtr = std::unique_ptr<MeCab::Lattice, LatticeDelete>;

  // False for a word that MeCab found past the end of the text: after white space at the end of
  // a text that goes on in memory, its dictionary search reads on. Nothing joins such a word.
  bool isWordOfText(const mecab_node_t& node) const {
    return node.surface >= text_.data() &&
           static_cast<std::size_t>(node.surface - text_.data()) + node.length <= text_.size();
  }
  LatticeWord wordOf(const mecab_node_t& node) const {
    return {.start = static_cast<std::uint32_t>(node.surface - text_.data()),
            .length = node.length,
            .feature = node.feature,
            .leftContext = node.lcAttr,
            .rightContext = node.rcAttr,
            .wordCost = node.wcost};
  }

  bool parseWhole();
  bool parseWordByWord(const LookUpTables& tables);
  bool joinFrom(std::size_t offset, const LookUpTables& tables);
  void keepWordsBefore(std::size_t offset, std::size_t textBytes);
  // Lets go of the text as clear does, keeping where a parse of it word by word failed.
  void clearAfterFailure();
  bool readEnds();
  // A word that ends where others begin, as one of their links.
  struct Candidate {
    long pathCost = 0;
    std::uint32_t word = none;
    unsigned short rightContext = 0;
  };

  // Where the last look-up began, how many bytes it read and the words it gave.
  struct LookUp {
    std::size_t offset = 0;
    std::size_t length = 0;
    std::uint32_t firstWord = 0;
    std::uint32_t lastWord = 0;
    bool readsOnlyItsBytes = false;
  };

  void lookUp(std::size_t offset, std::size_t wordStart, std::size_t end,
              const UnknownWords* unknownWords);
  void gatherCandidates(std::size_t offset, const ConnectionCosts& costs);
  Link bestLink(unsigned short leftContext, short wordCost, const ConnectionCosts& costs) const;
  bool join(std::size_t offset, std::uint32_t first, std::uint32_t last,
            const ConnectionCosts& costs);

  const MeCab::Model& model_;
  MeCab::Tagger& tagger_;
  LatticePtr lattice_;                // the text's, in one parse
  std::size_t longestWholeParse_ = 0; // the longest text parsed into lattice_ since it was made
  LatticePtr lookups_;                // the nodes of one look-up, word by word

  std::string_view text_;
  bool wordByWord_ = false;
  // The connection classes of the text's start and end and the cost of its end, as MeCab's parse
  // gives them; word by word, read once from a parse of no text.
  bool endsRead_ = false;
  unsigned short sentenceStart_ = 0;
  unsigned short endContext_ = 0;
  short endCost_ = 0;
  LatticeWords bestPath_;

  // Word by word: the words, the text's start first, then in the order they are joined, with
  // their links; per offset, the first of the words looked up there and one past the last, and
  // the last word joined that ends there.
  LatticeWords words_;
  LargeList<Link> links_;
  LargeList<std::pair<std::uint32_t, std::uint32_t>> from_;
  LargeList<std::uint32_t> lastEnding_;
  // The words that end at the offset being joined; true when the table holds all their classes.
  std::vector<Candidate> candidates_;
  bool candidatesInTable_ = true;
  LookUp lastLookUp_;
  // Word by word: where the parse of the text failed (its length where no path reached the end);
  // kept past the failure, with the lists, for parseBeginningOfFailed.
  std::optional<std::size_t> failedAt_;
  struct Failure {
    std::size_t textBytes = 0;
    std::size_t at = 0;
  };
  std::optional<Failure> failure_;
  // Word by word: the offsets where the unknown words are made here (UnknownWords::mark).
  std::vector<std::uint8_t> ownPlaces_;
};

} // namespace tessel::JapaneseTokenizer
