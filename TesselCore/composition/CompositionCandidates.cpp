// CompositionManager: the candidate list of the reading. The conversion request, the checks that
// drop stale answers, the merge of the engine's answer with the library's word sources, and the
// selection steps and commit queued while the answer was on its way.

#include "TesselCore/composition/CompositionManager.h"

#include <iterator>
#include <span>
#include <utility>
#include <vector>

#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/CaseMapping.h"
#include "TesselCore/base/Graphemes.h"
#include "TesselCore/composition/CompositionInternal.h"
#include "TesselCore/input/ContextRanker.h"
#include "TesselCore/input/HalfwidthKana.h"
#include "TesselCore/input/KatakanaSlot.h"
#include "TesselCore/words/AlnumWords.h"
#include "TesselCore/words/BracketPairs.h"
#include "TesselCore/words/DateWords.h"
#include "TesselCore/words/EmojiWords.h"
#include "TesselCore/words/Kaomoji.h"
#include "TesselCore/words/PhraseTable.h"
#include "TesselCore/words/QuoteWords.h"
#include "TesselCore/words/ReportedWords.h"
#include "TesselCore/words/SuggestionArranger.h"
#include "TesselCore/words/SymbolWords.h"

namespace tessel {

using detail::callHook;
using detail::clusterCount;
using detail::holdsText;
using detail::localCandidate;

// MARK: candidates

void CompositionManager::refreshCandidates() {
  auto keepAlive = shared_from_this();
  unrankedTexts_.clear();
  const std::int64_t before = generation_;
  updateMarkedText();
  // onChange may have edited or ended the composition: that refresh or end stands for this one.
  if (generation_ != before) {
    return;
  }
  const std::int64_t stamp = ++generation_;
  if (reading_.empty()) {
    resetProvider();
    changed();
    return;
  }
  const std::string forReading = reading_;
  std::string converted = callHook(hooks.conversionReading, forReading).value_or(forReading);
  // The hook is host code that may have edited the reading meanwhile: that edit's refresh has
  // set or asked for the newer list, which an older one must not replace.
  if (stamp != generation_) {
    return;
  }
  if (converted.empty()) {
    setCandidates({}, forReading);
    return;
  }
  if (SymbolWords::composes(converted)) {
    const std::int64_t count = clusterCount(converted);
    std::vector<ConversionCandidate> list;
    for (std::string& text : SymbolWords::candidates(converted)) {
      list.push_back(localCandidate(std::move(text), count));
    }
    setCandidates(std::move(list), forReading);
    return;
  }
  if (AlnumWords::hasNonAlnum(converted)) {
    std::weak_ptr<CompositionManager> weakSelf = weak_from_this();
    // The completion may run inside convert(): nothing of this frame is read after the call.
    provider_->convert(
        converted, [weakSelf, stamp, converted, forReading](std::vector<ConversionCandidate> list) {
          if (auto self = weakSelf.lock()) {
            self->receiveConversion(std::move(list), stamp, converted, forReading);
          }
        });
    return;
  }
  auto list = localAlnumCandidates(converted);
  // alnumCompletions is host code too.
  if (stamp != generation_) {
    return;
  }
  list = sources.learned.apply(std::move(list), converted);
  setCandidates(std::move(list), forReading);
}

std::vector<ConversionCandidate>
CompositionManager::localAlnumCandidates(const std::string& converted) {
  auto lexical = sources.lexicon.candidates(converted, lexiconPredictionLimit);
  const std::vector<std::string> completions =
      callHook(sources.alnumCompletions, converted).value_or(std::vector<std::string>{});
  const auto words = AlnumWords::candidates(converted, completions,
                                            sources.counters.order(AlnumWords::defaultCounters()));
  const std::int64_t count = clusterCount(converted);
  const std::string lowerInput = lowercased(converted);
  std::vector<ConversionCandidate> alnum;
  for (const std::string& word : words) {
    if (holdsText(lexical, word)) {
      continue;
    }
    ConversionCandidate candidate = localCandidate(word, count);
    candidate.isPrediction = graphemeCount(word) > static_cast<std::size_t>(count) &&
                             hasPrefix(lowercased(word), lowerInput);
    alnum.push_back(std::move(candidate));
  }
  std::vector<ConversionCandidate> list;
  if (!alnum.empty()) {
    list.push_back(alnum.front());
  }
  list.insert(list.end(), lexical.begin(), lexical.end());
  if (alnum.size() > 1) {
    list.insert(list.end(), alnum.begin() + 1, alnum.end());
  }
  return list;
}

void CompositionManager::receiveConversion(std::vector<ConversionCandidate> engineList,
                                           std::int64_t stamp, std::string converted,
                                           std::string forReading) {
  // An engine that calls a completion twice must not replace the list under a selection made
  // from the first answer: each request is answered once.
  if (stamp != generation_ || stamp == answeredGeneration_) {
    return;
  }
  answeredGeneration_ = stamp;
  auto keepAlive = shared_from_this();
  // 1-2: the lexicon first, then the engine's candidates it does not already hold.
  auto list = sources.lexicon.candidates(converted, lexiconPredictionLimit);
  const std::size_t lexicalCount = list.size();
  for (ConversionCandidate& candidate : engineList) {
    if (!holdsText(std::span(list).first(lexicalCount), candidate.text)) {
      list.push_back(std::move(candidate));
    }
  }
  // 3-5: reported words, the half-width form, the user's earlier choices.
  list = ReportedWords::place(std::move(list), converted);
  list = HalfwidthKana::place(std::move(list), converted);
  list = sources.learned.apply(std::move(list), converted);
  // 6-8: local words, phrases and emoji, reported words once more.
  list = addLocalWords(std::move(list), converted);
  list = addPhrasesAndEmoji(std::move(list), converted);
  list = ReportedWords::place(std::move(list), converted);
  // 9: the order before context ranking.
  std::vector<std::string> texts;
  texts.reserve(list.size());
  for (const ConversionCandidate& candidate : list) {
    texts.push_back(candidate.text);
  }
  // 10: the context around the composition, read before the stamp check below: the sink and
  // contextAfter are host code that may call back in.
  const bool ranks = contextRanking && usage && !usage->isEmpty();
  std::string left;
  std::string right;
  if (ranks) {
    left = leftContext();
    right = callHook(hooks.contextAfter).value_or(std::string());
  }
  // The hooks above may have edited the reading; only a still-current answer is set.
  if (stamp != generation_) {
    return;
  }
  unrankedTexts_ = std::move(texts);
  // A hook may have switched ranking off or taken the features away meanwhile.
  if (ranks && contextRanking && usage && !usage->isEmpty()) {
    list = ContextRanker::rank(std::move(list), converted, left, right, *usage,
                               ContextRanker::defaultThreshold);
  }
  // 11-12: the katakana slot, then set.
  list = KatakanaSlot::place(std::move(list), converted);
  setCandidates(std::move(list), std::move(forReading));
}

std::vector<ConversionCandidate>
CompositionManager::addLocalWords(std::vector<ConversionCandidate> list,
                                  const std::string& converted) {
  std::vector<std::string> gathered;
  auto gather = [&](std::vector<std::string> words) {
    gathered.insert(gathered.end(), std::make_move_iterator(words.begin()),
                    std::make_move_iterator(words.end()));
  };
  if (dateCandidates) {
    if (auto calendar = calendar_ ? calendar_() : nullptr) {
      gather(DateWords::candidates(converted, clock_(), *calendar));
    }
  }
  gather(BracketPairs::candidates(converted));
  gather(QuoteWords::candidates(converted));
  gather(Kaomoji::candidates(converted));
  if (auto found = callHook(sources.loanwords, converted)) {
    gather(std::move(*found));
  }
  const std::int64_t count = clusterCount(converted);
  std::vector<ConversionCandidate> block;
  for (std::string& word : gathered) {
    if (!holdsText(list, word)) {
      block.push_back(localCandidate(std::move(word), count));
    }
  }
  if (block.empty()) {
    return list;
  }
  const std::size_t at = list.empty() ? 0 : 1;
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at),
              std::make_move_iterator(block.begin()), std::make_move_iterator(block.end()));
  return list;
}

std::vector<ConversionCandidate>
CompositionManager::addPhrasesAndEmoji(std::vector<ConversionCandidate> list,
                                       const std::string& converted) {
  const std::int64_t count = clusterCount(converted);
  auto pairs = sources.memory.candidates(converted);
  auto tablePairs = PhraseTable::candidates(converted);
  pairs.insert(pairs.end(), tablePairs.begin(), tablePairs.end());
  std::vector<ConversionCandidate> phrases;
  for (const PhraseCompletion& pair : pairs) {
    if (phrases.size() >= phraseCompletionLimit) {
      break;
    }
    if (holdsText(phrases, pair.text)) {
      continue;
    }
    ConversionCandidate candidate = localCandidate(pair.text, count);
    candidate.isPrediction = true;
    phrases.push_back(std::move(candidate));
  }
  std::vector<ConversionCandidate> emoji;
  for (std::string& text : emojiSuggestions(converted)) {
    emoji.push_back(localCandidate(std::move(text), count));
  }
  return SuggestionArranger::arrange(list, phrases, emoji);
}

std::vector<std::string> CompositionManager::emojiSuggestions(std::string_view forReading) {
  const std::optional<std::vector<std::string>> found = callHook(sources.emojiLookup, forReading);
  if (!found) {
    return {};
  }
  std::vector<std::string> chosen;
  for (const LearnedChoices::Item& item : sources.learned.items(forReading)) {
    chosen.push_back(item.text);
  }
  return EmojiWords::pick(forReading, *found, chosen);
}

void CompositionManager::setCandidates(std::vector<ConversionCandidate> list,
                                       std::string forReading) {
  candidates_ = std::move(list);
  candidatesReading_ = std::move(forReading);
  changed();
  finishList();
}

void CompositionManager::finishList() {
  const std::int64_t steps = pendingSelects_;
  const bool commit = pendingCommit_;
  pendingSelects_ = 0;
  pendingCommit_ = false;
  // A step's onChange may edit the reading, which clears the queue: what is left of it was
  // asked for before that edit and does not carry over to the new reading.
  const std::int64_t stamp = generation_;
  for (std::int64_t step = 0; step < steps && generation_ == stamp; ++step) {
    selectNext();
  }
  if (commit && generation_ == stamp) {
    commitSelectedOrReading();
  }
}

} // namespace tessel
