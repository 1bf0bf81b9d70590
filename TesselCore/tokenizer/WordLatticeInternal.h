#pragma once
// MeCab's lattice of one text, as the tokenizer walks it: the words MeCab looked up at each place
// and the best path through them.
//
// MeCab builds it in one parse, or in pieces for a text that holds long groups of characters
// that MeCab makes into one unknown word (CharacterClasses.h): it looks for the end of such a
// group from each of its characters, so a whole group costs it the square of its length. A piece
// ends some way past its cut; the words that MeCab looks up before the cut depend only on the text
// that follows them up to there, so they are the words one parse of the whole text has. MeCab looks
// words up only where its parse reaches from where it starts; where the pieces do not reach an
// offset that the text's parse does, the stretch is parsed again from there. The best path through
// the words is searched here, the way MeCab searches it: the same costs, the same order of
// candidates, the same choice among equal costs. The words, and so the tokens, are those of one
// parse of the whole text, at any cut.
//
// Internal to the tokenizer (not installed): it includes MeCab.

#include <array>
#include <cstddef>
#include <cstdint>
#include <mecab.h>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace tessel::JapaneseTokenizer {

// How far a piece reaches past its cut. A word that MeCab looks up before the cut is a word of
// the dictionary (IPADIC's longest is 78 bytes; the model's start checks the loaded
// dictionaries, MecabEngineInternal.h), an unknown word of at most two characters (IPADIC's
// char.def), or the unknown word of the rest of a group (CharacterClasses.h), which MeCab 0.996
// makes only when at most 24 characters of the group follow the one it looks up (25 past the cut
// are enough; one more is kept to spare); with pieceReachCharacters after the cut, and as many
// bytes as the longest word that begins with a byte before it reaches past it (at most
// pieceReachBytes), each is what the whole text gives. MeCab looks for a group's end from each
// character up to the piece's end, so a shorter reach costs it less: IPADIC's words that begin
// with an ASCII byte are at most 10 bytes long, those of kana 78.
inline constexpr std::size_t pieceReachBytes = 96;
inline constexpr std::size_t pieceReachCharacters = 26;

// The length in bytes of the longest word of the loaded dictionaries that begins with each byte.
using LongestWords = std::array<std::size_t, 256>;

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

class WordLattice {
public:
  WordLattice(const MeCab::Model& model, MeCab::Tagger& tagger);
  ~WordLattice();
  WordLattice(const WordLattice&) = delete;
  WordLattice& operator=(const WordLattice&) = delete;

  // Parses the text in one piece when `cuts` is empty, else in pieces cut at the given offsets
  // (ascending, inside the text, each at a character's start, and after a character of a group
  // that goes on there) with the dictionaries' longest words. False when MeCab fails on the
  // text. MeCab may read the byte after the text, which must be readable (the NUL of a
  // std::string, or more text); the text must outlive the lattice's use, up to clear().
  bool parse(std::string_view text, std::span<const std::size_t> cuts,
             const LongestWords& longestWords);

  // Lets go of the text and of MeCab's words: the lattice holds no words until the next parse.
  void clear();

  // The best path, in order; the text's ends are not in it, and neither is a word of no length.
  const std::vector<LatticeWord>& bestPath() const { return bestPath_; }

  // Calls `visit` with each word MeCab looked up at the offset, in its order: their surfaces
  // begin there or after white space. None where it looked up nothing (nothing ends there).
  template <typename Visit> void forEachWordFrom(std::size_t offset, Visit&& visit) const {
    if (text_.data() == nullptr) {
      return; // cleared
    }
    if (inPieces_) {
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
    if (inPieces_) {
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

  // A parse of the text from `start` to the end of the stretch between two cuts and past it.
  struct Piece {
    std::size_t start = 0;
    LatticePtr lattice;
  };

  bool parseWhole();
  bool parseInPieces(std::span<const std::size_t> cuts, const LongestWords& longestWords);
  bool startStretch(std::size_t start, std::size_t end);
  bool addPiece(std::size_t start);
  const mecab_node_t* wordsLookedUpAt(std::size_t offset);
  Link bestLink(std::size_t offset, unsigned short leftContext, short wordCost) const;
  bool join(std::size_t offset, std::uint32_t first, std::uint32_t last);

  const MeCab::Model& model_;
  MeCab::Tagger& tagger_;
  LatticePtr lattice_; // the text's, in one piece

  std::string_view text_;
  bool inPieces_ = false;
  // In pieces: the parses of the stretch being looked up (the first from its start, the others
  // from where none before had looked up), the first `activePieces_` of them, and where they end.
  std::vector<Piece> pieces_;
  std::size_t activePieces_ = 0;
  std::size_t piecesEnd_ = 0;
  unsigned short sentenceStart_ = 0;
  std::vector<LatticeWord> bestPath_;

  // In pieces: the words, the text's start first, then in the order they are joined, with their
  // links; per offset, the first of the words looked up there and one past the last, and the
  // last word joined that ends there.
  std::vector<LatticeWord> words_;
  std::vector<Link> links_;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> from_;
  std::vector<std::uint32_t> lastEnding_;
};

} // namespace tessel::JapaneseTokenizer
