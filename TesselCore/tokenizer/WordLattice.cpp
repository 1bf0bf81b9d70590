#include "TesselCore/tokenizer/WordLatticeInternal.h"

#include "TesselCore/tokenizer/UnknownWordsInternal.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <unicode/utf8.h>

namespace tessel::JapaneseTokenizer {
namespace {

// The words a parse word by word makes room for, a byte of the text: a run of Latin letters
// gives six a byte (the unknown words of the class at every place), fewer where characters take
// several bytes.
constexpr std::size_t reservedWordsPerByte = 8;

// The most bytes a character takes in UTF-8.
constexpr std::size_t longestCharacterBytes = U8_MAX_LENGTH;

// MeCab's best path starts every word's cost at this bound and keeps a candidate only when it
// costs less; a word with no candidate below it fails the parse.
constexpr long noPath = 2147483647;

// The offset some characters past each of a rising series of character starts of a well-formed
// text, or the text's end: found a character at a time, as the offsets rise.
class CharactersAhead {
public:
  CharactersAhead(std::string_view text, std::size_t characters) : text_(text) {
    for (std::size_t i = 0; i < characters; ++i) {
      step(ahead_);
    }
  }

  std::size_t past(std::size_t offset) {
    while (from_ < offset) {
      step(from_);
      step(ahead_);
    }
    return ahead_;
  }

private:
  void step(std::size_t& offset) const {
    if (offset < text_.size()) {
      U8_FWD_1_UNSAFE(text_.data(), offset);
    }
  }

  std::string_view text_;
  std::size_t from_ = 0;
  std::size_t ahead_ = 0;
};

} // namespace

void WordLattice::LatticeDelete::operator()(MeCab::Lattice* lattice) const {
  delete lattice;
}

WordLattice::WordLattice(const MeCab::Model& model, MeCab::Tagger& tagger)
    : model_(model), tagger_(tagger), lattice_(model.createLattice()),
      lookups_(model.createLattice()) {}

WordLattice::~WordLattice() = default;

ConnectionCosts::ConnectionCosts(const MeCab::Model& model, std::size_t rightContexts,
                                 std::size_t leftContexts)
    : model_(model), rightContexts_(rightContexts), leftContexts_(leftContexts),
      // Left as they are until copied: the pages of rows never used are never touched.
      costs_(std::make_unique_for_overwrite<short[]>(rightContexts * leftContexts)),
      copied_(std::make_unique<std::atomic<bool>[]>(leftContexts)) {}

void ConnectionCosts::copyRow(unsigned short leftContext) const {
  const std::lock_guard lock(copying_);
  if (copied_[leftContext].load(std::memory_order_relaxed)) {
    return;
  }
  short* const costs = costs_.get() + std::size_t{leftContext} * rightContexts_;
  for (std::size_t right = 0; right < rightContexts_; ++right) {
    costs[right] =
        static_cast<short>(model_.transition_cost(static_cast<unsigned short>(right), leftContext));
  }
  copied_[leftContext].store(true, std::memory_order_release);
}

bool WordLattice::parse(std::string_view text, const LookUpTables* tables) {
  clear();
  if (!lattice_ || !lookups_) {
    return false;
  }
  text_ = text;
  wordByWord_ = tables != nullptr;
  failedAt_.reset();
  const bool parsed = wordByWord_ ? parseWordByWord(*tables) : parseWhole();
  if (!parsed) {
    clearAfterFailure();
  }
  return parsed;
}

void WordLattice::clearAfterFailure() {
  const std::size_t textBytes = text_.size();
  const std::optional<std::size_t> failedAt = failedAt_;
  clear();
  if (failedAt) {
    failure_ = Failure{.textBytes = textBytes, .at = *failedAt};
  }
}

bool WordLattice::parseBeginningOfFailed(std::string_view text, const LookUpTables& tables) {
  if (!failure_ || text.empty() || text.size() >= failure_->textBytes) {
    return parse(text, &tables);
  }
  // A look-up reads the text from its place up to some characters past where its words begin
  // (after white space), or the longest word of the dictionaries that begins there, and so does
  // the marking of the places whose unknown words are made here; a byte more is read after white
  // space. Look-ups whose words begin before `kept` read the same bytes in both texts.
  const std::size_t longest =
      *std::max_element(tables.longestWords.begin(), tables.longestWords.end());
  const std::size_t reach =
      std::max(lookupReachCharacters * longestCharacterBytes, longest) + 2 * longestCharacterBytes;
  std::size_t kept = text.size() > reach ? text.size() - reach : 0;
  while (kept > 0 && tables.spaces.holds(text[kept - 1])) {
    --kept; // a look-up here reads on past the white space
  }
  if (failure_->at < kept) {
    return false; // its words and their links are those that failed
  }
  const std::size_t failedBytes = failure_->textBytes;
  clear();
  text_ = text;
  wordByWord_ = true;
  failedAt_.reset();
  keepWordsBefore(kept, failedBytes);
  if (!joinFrom(kept, tables)) {
    clearAfterFailure();
    return false;
  }
  return true;
}

// Takes the lists back to where the parse of a longer text of `textBytes` stood when it came to
// the offset: the words looked up from there on go, and so do their links from the words' lists
// of their ends, whose heads they are (a word is joined after those looked up before it).
void WordLattice::keepWordsBefore(std::size_t offset, std::size_t textBytes) {
  std::uint32_t keptWords = 1; // the text's start
  for (std::size_t place = std::min(offset, from_.size()); place-- > 0;) {
    if (from_[place].second != 0) {
      keptWords = from_[place].second;
      break;
    }
  }
  const std::size_t ends = std::min(textBytes, text_.size());
  for (std::size_t end = offset; end <= ends; ++end) {
    std::uint32_t& last = lastEnding_[end];
    while (last != none && last >= keptWords) {
      last = links_[last].nextEnding;
    }
  }
  words_.resize(keptWords);
  links_.resize(keptWords);
  from_.resize(text_.size() + 1);
  lastEnding_.resize(text_.size() + 1);
  std::fill(from_.begin() + static_cast<std::ptrdiff_t>(offset), from_.end(),
            std::pair<std::uint32_t, std::uint32_t>{0, 0});
}

void WordLattice::clear() {
  if (lattice_) {
    lattice_->clear();
  }
  if (lookups_) {
    lookups_->clear();
  }
  text_ = {};
  bestPath_.clear();
  failure_.reset();
}

void WordLattice::releaseWholeParseLongerThan(std::size_t bytes) {
  if (longestWholeParse_ > bytes) {
    lattice_.reset(model_.createLattice());
    longestWholeParse_ = 0;
  }
}

std::size_t WordLattice::lastEnd() const {
  std::size_t end = text_.size();
  if (wordByWord_) {
    while (end > 0 && lastEnding_[end] == none) {
      --end;
    }
  } else if (text_.data() != nullptr) {
    while (end > 0 && lattice_->end_nodes(end) == nullptr) {
      --end;
    }
  }
  return end;
}

bool WordLattice::parseWhole() {
  longestWholeParse_ = std::max(longestWholeParse_, text_.size());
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

bool WordLattice::readEnds() {
  if (!endsRead_) {
    static constexpr char noText[] = "";
    lookups_->set_sentence(noText, 0);
    if (!tagger_.parse(lookups_.get())) {
      return false;
    }
    sentenceStart_ = lookups_->bos_node()->rcAttr;
    endContext_ = lookups_->eos_node()->lcAttr;
    endCost_ = lookups_->eos_node()->wcost;
    lookups_->clear();
    endsRead_ = true;
  }
  return true;
}

// Notes the words that end at the offset, in the order of the list, as the candidates of the
// words that begin there.
inline void WordLattice::gatherCandidates(std::size_t offset, const ConnectionCosts& costs) {
  candidates_.clear();
  candidatesInTable_ = true;
  for (std::uint32_t left = lastEnding_[offset]; left != none; left = links_[left].nextEnding) {
    const unsigned short rightContext = words_[left].rightContext;
    candidatesInTable_ = candidatesInTable_ && costs.holdsRight(rightContext);
    candidates_.push_back(
        {.pathCost = links_[left].pathCost, .word = left, .rightContext = rightContext});
  }
}

// The best way to reach a word with the given left connection class and cost from the
// candidates, as MeCab chooses it: the first candidate of least cost, in the order of the list.
// Its previous word is `none` when there is none below MeCab's bound. The word's own cost adds
// alike to every candidate, so it is added to the least.
inline WordLattice::Link WordLattice::bestLink(unsigned short leftContext, short wordCost,
                                               const ConnectionCosts& costs) const {
  long least = std::numeric_limits<long>::max();
  std::uint32_t previous = none;
  if (const short* const row = costs.row(leftContext); row != nullptr && candidatesInTable_) {
    for (const Candidate& candidate : candidates_) {
      const long total = candidate.pathCost + row[candidate.rightContext];
      if (total < least) {
        least = total;
        previous = candidate.word;
      }
    }
  } else {
    for (const Candidate& candidate : candidates_) {
      const long total = candidate.pathCost + costs(candidate.rightContext, leftContext);
      if (total < least) {
        least = total;
        previous = candidate.word;
      }
    }
  }
  if (previous == none || least + wordCost >= noPath) {
    return {.pathCost = noPath};
  }
  return {.pathCost = least + wordCost, .previous = previous};
}

// Joins each word looked up at the offset, in MeCab's order, to its best link, and puts it first
// in the list of words that end where it ends, as MeCab does. Words of the same left connection
// class choose the same link (a word's own cost adds alike to every candidate), so the candidates
// are weighed once for each class; the words joined here end past the offset and are none of them.
bool WordLattice::join(std::size_t offset, std::uint32_t first, std::uint32_t last,
                       const ConnectionCosts& costs) {
  gatherCandidates(offset, costs);
  std::uint32_t sameCandidatesFrom = first; // the words joined to the candidates as they are
  for (std::uint32_t right = first; right < last; ++right) {
    const LatticeWord& word = words_[right];
    std::uint32_t sameClass = sameCandidatesFrom;
    while (sameClass < right && words_[sameClass].leftContext != word.leftContext) {
      ++sameClass;
    }
    Link link;
    if (sameClass < right) {
      link.pathCost = links_[sameClass].pathCost - words_[sameClass].wordCost + word.wordCost;
      link.previous = link.pathCost < noPath ? links_[sameClass].previous : none;
    } else {
      link = bestLink(word.leftContext, word.wordCost, costs);
    }
    if (link.previous == none) {
      return false;
    }
    // A word filed where it is looked up (after MeCab's look-up's white space, mecabLookUpBytes)
    // is a candidate of the words joined after it, as in MeCab's list.
    const std::size_t filed = filedEnd(offset, word.end());
    link.nextEnding = lastEnding_[filed];
    links_[right] = link;
    lastEnding_[filed] = right;
    if (filed == offset) {
      gatherCandidates(offset, costs);
      sameCandidatesFrom = right + 1;
    }
  }
  return true;
}

// Appends the words MeCab looks up at the offset over the text up to `end`. MeCab's look-up reads
// no byte outside that stretch where some character follows the white space it skips (else it
// searches its dictionary up to a NUL), so where the stretch holds the same bytes as the last one
// looked up, the words are the last one's, moved: a run of one character is looked up once.
void WordLattice::lookUp(std::size_t offset, std::size_t wordStart, std::size_t end,
                         const UnknownWords* unknownWords) {
  const auto firstWord = static_cast<std::uint32_t>(words_.size());
  const std::size_t length = end - offset;
  // MeCab reads all that its words need within its look-up's bytes (else it reads less than the
  // unknown words made here see, or searches its dictionary past the stretch).
  const bool withinLookUp = wordStart < text_.size() && length <= mecabLookUpBytes;
  if (wordStart < end && lastLookUp_.readsOnlyItsBytes && lastLookUp_.length == length &&
      std::memcmp(text_.data() + offset, text_.data() + lastLookUp_.offset, length) == 0) {
    const auto moved = static_cast<std::uint32_t>(offset - lastLookUp_.offset);
    for (std::uint32_t i = lastLookUp_.firstWord; i < lastLookUp_.lastWord; ++i) {
      LatticeWord word = words_[i];
      word.start += moved;
      words_.push_back(word);
      links_.emplace_back();
    }
  } else if (unknownWords != nullptr && withinLookUp && ownPlaces_[wordStart] != 0 &&
             unknownWords->wordStart(text_, offset) == wordStart) {
    unknownWords->appendWordsAt(text_, wordStart, words_);
    links_.resize(words_.size());
  } else {
    lookups_->clear();
    for (const mecab_node_t* node =
             model_.lookup(text_.data() + offset, text_.data() + end, lookups_.get());
         node != nullptr; node = node->bnext) {
      if (isWordOfText(*node)) {
        words_.push_back(wordOf(*node));
        links_.emplace_back();
      }
    }
  }
  lastLookUp_ = {.offset = offset,
                 .length = length,
                 .firstWord = firstWord,
                 .lastWord = static_cast<std::uint32_t>(words_.size()),
                 .readsOnlyItsBytes = wordStart < end && withinLookUp};
}

bool WordLattice::parseWordByWord(const LookUpTables& tables) {
  if (!readEnds()) {
    return false;
  }
  // Room for the words of a long run up front: growing the lists as they fill copied them and
  // touched twice their pages, most of a long text's first call. Room not filled costs no memory.
  const std::size_t room = text_.size() * reservedWordsPerByte + 1;
  words_.reserve(room);
  links_.reserve(room);
  words_.assign(1, {.rightContext = sentenceStart_}); // the text's start, ending at 0
  links_.assign(1, {});
  from_.assign(text_.size() + 1, {0, 0});
  lastEnding_.assign(text_.size() + 1, none);
  lastEnding_[0] = 0;
  return joinFrom(0, tables);
}

// Looks up and joins the words from the offset on, the lists standing as the text's parse left
// them there, and finds the best path; where it fails, notes where.
bool WordLattice::joinFrom(std::size_t from, const LookUpTables& tables) {
  CharactersAhead ahead(text_, lookupReachCharacters);
  lastLookUp_ = {};
  const UnknownWords* unknownWords = tables.unknownWords.get();
  if (unknownWords != nullptr && !unknownWords->mark(text_, ownPlaces_, from)) {
    unknownWords = nullptr;
  }
  for (std::size_t offset = from; offset < text_.size(); ++offset) {
    if (lastEnding_[offset] == none) {
      continue; // nothing ends here: MeCab looks nothing up
    }
    // MeCab looks up from the offset to the text's end; the words it finds there end before
    // this, and its walk along a group decides nothing past it.
    std::size_t wordStart = offset;
    while (wordStart < text_.size() && tables.spaces.holds(text_[wordStart])) {
      ++wordStart;
    }
    std::size_t end = ahead.past(wordStart);
    if (wordStart < text_.size()) {
      const std::size_t longest = tables.longestWords[static_cast<unsigned char>(text_[wordStart])];
      end = std::max(end, std::min(text_.size(), wordStart + longest));
    }
    while (end < text_.size() && U8_IS_TRAIL(text_[end])) {
      ++end;
    }
    const auto firstWord = static_cast<std::uint32_t>(words_.size());
    lookUp(offset, wordStart, end, unknownWords);
    const auto lastWord = static_cast<std::uint32_t>(words_.size());
    from_[offset] = {firstWord, lastWord};
    if (!join(offset, firstWord, lastWord, *tables.costs)) {
      failedAt_ = offset;
      return false;
    }
  }

  // The text's end joins the words that end last, as MeCab's end does.
  std::size_t end = text_.size();
  while (lastEnding_[end] == none) {
    --end;
  }
  gatherCandidates(end, *tables.costs);
  const std::uint32_t last = bestLink(endContext_, endCost_, *tables.costs).previous;
  if (last == none) {
    failedAt_ = text_.size();
    return false;
  }
  // Counted first: grown as it fills, the path of a long run touched twice its pages.
  std::size_t words = 0;
  for (std::uint32_t word = last; word != 0; word = links_[word].previous) {
    words += words_[word].length > 0 ? 1 : 0;
  }
  bestPath_.reserve(words);
  for (std::uint32_t word = last; word != 0; word = links_[word].previous) {
    if (words_[word].length > 0) {
      bestPath_.push_back(words_[word]);
    }
  }
  std::reverse(bestPath_.begin(), bestPath_.end());
  return true;
}

} // namespace tessel::JapaneseTokenizer
