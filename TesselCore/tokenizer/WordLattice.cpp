#include "TesselCore/tokenizer/WordLatticeInternal.h"

#include "TesselCore/base/IcuText.h"

#include <algorithm>

namespace tessel::JapaneseTokenizer {
namespace {

// A stretch between two cuts is parsed again from an offset that none of its parses looked up, up
// to this many times at once; past that, the last of them gives way. MeCab looks up the words at
// the offsets its parse reaches from where it starts, and a run where words of two characters
// follow one another (こざこざ…) keeps the offsets reached from the text's start apart from those
// reached from the cut.
constexpr std::size_t mostPieces = 4;

// MeCab's best path starts every word's cost at this bound and keeps a candidate only when it
// costs less; a word with no candidate below it fails the parse.
constexpr long noPath = 2147483647;

} // namespace

void WordLattice::LatticeDelete::operator()(MeCab::Lattice* lattice) const {
  delete lattice;
}

WordLattice::WordLattice(const MeCab::Model& model, MeCab::Tagger& tagger)
    : model_(model), tagger_(tagger), lattice_(model.createLattice()) {}

WordLattice::~WordLattice() = default;

bool WordLattice::parse(std::string_view text, std::span<const std::size_t> cuts,
                        const LongestWords& longestWords) {
  clear();
  if (!lattice_) {
    return false;
  }
  text_ = text;
  inPieces_ = !cuts.empty();
  const bool parsed = inPieces_ ? parseInPieces(cuts, longestWords) : parseWhole();
  if (!parsed) {
    clear();
  }
  return parsed;
}

void WordLattice::clear() {
  if (lattice_) {
    lattice_->clear();
  }
  for (Piece& piece : pieces_) {
    piece.lattice->clear();
  }
  activePieces_ = 0;
  text_ = {};
  bestPath_.clear();
}

bool WordLattice::parseWhole() {
  lattice_->set_sentence(text_.data(), text_.size());
  if (!tagger_.parse(lattice_.get())) {
    return false;
  }
  sentenceStart_ = lattice_->bos_node()->rcAttr;
  for (const mecab_node_t* node = lattice_->bos_node()->next;
       node != nullptr && node->stat != MECAB_EOS_NODE; node = node->next) {
    if (node->length > 0) {
      bestPath_.push_back(wordOf(*node));
    }
  }
  return true;
}

bool WordLattice::startStretch(std::size_t start, std::size_t end) {
  activePieces_ = 0;
  piecesEnd_ = end;
  return addPiece(start);
}

bool WordLattice::addPiece(std::size_t start) {
  if (activePieces_ == mostPieces) {
    --activePieces_;
  } else if (activePieces_ == pieces_.size()) {
    LatticePtr lattice(model_.createLattice());
    if (!lattice) {
      return false;
    }
    pieces_.push_back({.lattice = std::move(lattice)});
  }
  Piece& piece = pieces_[activePieces_++];
  piece.start = start;
  // The piece ends before a character inside the text, or at its end: MeCab may read the byte
  // after it.
  piece.lattice->set_sentence(text_.data() + start, piecesEnd_ - start);
  return tagger_.parse(piece.lattice.get());
}

// The words MeCab looks up at the offset, from a piece that reaches it, parsing one from there
// when none does.
const mecab_node_t* WordLattice::wordsLookedUpAt(std::size_t offset) {
  for (std::size_t i = 0; i < activePieces_; ++i) {
    const Piece& piece = pieces_[i];
    if (offset >= piece.start) {
      if (const mecab_node_t* node = piece.lattice->begin_nodes(offset - piece.start)) {
        return node;
      }
    }
  }
  return addPiece(offset) ? pieces_[activePieces_ - 1].lattice->begin_nodes(0) : nullptr;
}

// The best way to reach a word with the given left connection class and cost from the words
// that end at the offset, as MeCab chooses it: the first candidate of least cost, in the order of
// the list. Its previous word is `none` when there is none below MeCab's bound.
WordLattice::Link WordLattice::bestLink(std::size_t offset, unsigned short leftContext,
                                        short wordCost) const {
  Link best{.pathCost = noPath};
  for (std::uint32_t left = lastEnding_[offset]; left != none; left = links_[left].nextEnding) {
    const int cost = transitionCost(words_[left].rightContext, leftContext) + wordCost;
    const long total = links_[left].pathCost + cost;
    if (total < best.pathCost) {
      best = {.pathCost = total, .previous = left};
    }
  }
  return best;
}

// Joins each word looked up at the offset, in MeCab's order, to its best link, and puts it first
// in the list of words that end where it ends, as MeCab does. Words of the same left connection
// class choose the same link (a word's own cost adds alike to every candidate), so the candidates
// are weighed once for each class; the words joined here end past the offset and are none of them.
bool WordLattice::join(std::size_t offset, std::uint32_t first, std::uint32_t last) {
  for (std::uint32_t right = first; right < last; ++right) {
    const LatticeWord& word = words_[right];
    std::uint32_t sameClass = first;
    while (sameClass < right && words_[sameClass].leftContext != word.leftContext) {
      ++sameClass;
    }
    Link link;
    if (sameClass < right) {
      link.pathCost = links_[sameClass].pathCost - words_[sameClass].wordCost + word.wordCost;
      link.previous = link.pathCost < noPath ? links_[sameClass].previous : none;
    } else {
      link = bestLink(offset, word.leftContext, word.wordCost);
    }
    if (link.previous == none) {
      return false;
    }
    link.nextEnding = lastEnding_[word.end()];
    links_[right] = link;
    lastEnding_[word.end()] = right;
  }
  return true;
}

bool WordLattice::parseInPieces(std::span<const std::size_t> cuts,
                                const LongestWords& longestWords) {
  // The end of the piece that ends at the cut: pieceReachCharacters past it, and as far as a
  // word of the dictionaries that begins before it may reach.
  const std::size_t longest = *std::max_element(longestWords.begin(), longestWords.end());
  const auto reach = [&](std::size_t cut) {
    std::size_t bytes = 0;
    for (std::size_t start = cut - std::min(cut, longest); start < cut; ++start) {
      const std::size_t wordEnd = start + longestWords[static_cast<unsigned char>(text_[start])];
      bytes = std::max(bytes, wordEnd > cut ? wordEnd - cut : 0);
    }
    std::size_t end = cut;
    for (std::size_t characters = 0;
         end < text_.size() && (characters < pieceReachCharacters || end - cut < bytes);
         ++characters) {
      detail::nextScalar(text_, end);
    }
    return end;
  };
  if (!startStretch(0, reach(cuts[0]))) {
    return false;
  }
  const MeCab::Lattice& first = *pieces_.front().lattice;
  sentenceStart_ = first.bos_node()->rcAttr;
  const unsigned short endContext = first.eos_node()->lcAttr;
  const short endCost = first.eos_node()->wcost;

  words_.assign(1, {.rightContext = sentenceStart_}); // the text's start, ending at 0
  links_.assign(1, {});
  from_.assign(text_.size() + 1, {0, 0});
  lastEnding_.assign(text_.size() + 1, none);
  lastEnding_[0] = 0;
  std::size_t nextCut = 0;
  for (std::size_t offset = 0; offset < text_.size(); ++offset) {
    if (lastEnding_[offset] == none) {
      continue; // nothing ends here: MeCab looks nothing up
    }
    while (nextCut < cuts.size() && offset >= cuts[nextCut]) {
      ++nextCut;
      const std::size_t end = nextCut < cuts.size() ? reach(cuts[nextCut]) : text_.size();
      if (!startStretch(cuts[nextCut - 1], end)) {
        return false;
      }
    }
    const mecab_node_t* node = wordsLookedUpAt(offset);
    if (node == nullptr) {
      return false;
    }
    const auto firstWord = static_cast<std::uint32_t>(words_.size());
    for (; node != nullptr; node = node->bnext) {
      if (isWordOfText(*node)) {
        words_.push_back(wordOf(*node));
        links_.emplace_back();
      }
    }
    const auto lastWord = static_cast<std::uint32_t>(words_.size());
    from_[offset] = {firstWord, lastWord};
    if (!join(offset, firstWord, lastWord)) {
      return false;
    }
  }

  // The text's end joins the words that end last, as MeCab's end does.
  std::size_t end = text_.size();
  while (lastEnding_[end] == none) {
    --end;
  }
  const std::uint32_t last = bestLink(end, endContext, endCost).previous;
  if (last == none) {
    return false;
  }
  for (std::uint32_t word = last; word != 0; word = links_[word].previous) {
    if (words_[word].length > 0) {
      bestPath_.push_back(words_[word]);
    }
  }
  std::reverse(bestPath_.begin(), bestPath_.end());
  return true;
}

} // namespace tessel::JapaneseTokenizer
