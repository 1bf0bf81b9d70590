// Random candidate lists from the host's engines (texts of kana, kanji, ASCII and combining
// marks; tokens with any ruby count and the connection ids the rules test; values that may be
// NaN or infinite) through the candidate order and the ranker. Nothing crashes, every source
// points into its list and no text appears twice.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "TesselCore/base/Canonical.h"
#include "TesselCore/input/CandidateOrder.h"
#include "TesselCore/input/Ranker.h"

namespace {

using namespace tessel;

// Counts pieces, not bytes. pickCount also derives its ordinary range from it.
constexpr std::size_t maxCharacters = 20;
constexpr std::size_t maxCandidates = 12;
// The three limits bound the work of one run: four lists of 12 candidates with 4 tokens each hold
// at most 192 tokens.
constexpr std::size_t maxTokens = 4;

// Aborts instead of using assert, so the check also holds in builds with NDEBUG, and the fuzzer
// reports the input as a crash.
void check(bool holds) {
  if (!holds) {
    std::abort();
  }
}

// Joins 0 to 20 pieces. The byte 0xFF never occurs in valid UTF-8, so a text may be malformed, and
// U+3099 may follow any piece or stand first. Once the data runs out the length is 0 and the text
// is empty.
std::string pickText(FuzzedDataProvider& data) {
  static constexpr std::array<const char*, 20> pieces = {
      "か", "が", "き", "ょ", "う", "っ", "ー", "ん", "し",     "カ",
      "ガ", "ヺ", "ス", "漢", "字", "今", "a",  "1",  "\u3099", "\xff"};
  std::string text;
  const auto length = data.ConsumeIntegralInRange<std::size_t>(0, maxCharacters);
  for (std::size_t index = 0; index < length; ++index) {
    text += pieces[data.ConsumeIntegralInRange<std::size_t>(0, pieces.size() - 1)];
  }
  return text;
}

// ConsumeFloatingPoint yields finite numbers only, so NaN and the infinities have to come from the
// table.
float pickValue(FuzzedDataProvider& data) {
  static constexpr std::array<float, 7> special = {0.0f,
                                                   -5.0f,
                                                   -20.0f,
                                                   std::numeric_limits<float>::quiet_NaN(),
                                                   std::numeric_limits<float>::infinity(),
                                                   -std::numeric_limits<float>::infinity(),
                                                   std::numeric_limits<float>::max()};
  return data.ConsumeBool() ? special[data.ConsumeIntegralInRange<std::size_t>(0, 6)]
                            : data.ConsumeFloatingPoint<float>();
}

// About one draw in eight is an extreme; the others are 0 to 22, two more than the longest text
// has pieces. The count is drawn apart from the text and need not match it. On exhausted data both
// draws give 0, so the result is the largest int64.
std::int64_t pickCount(FuzzedDataProvider& data) {
  static constexpr std::array<std::int64_t, 3> extremes = {
      std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min(), -1};
  return data.ConsumeIntegralInRange<int>(0, 7) == 0
             ? extremes[data.ConsumeIntegralInRange<std::size_t>(0, 2)]
             : data.ConsumeIntegralInRange<std::int64_t>(0, maxCharacters + 2);
}

// Token words are drawn independently, so they need not add up to the text of their candidate.
std::vector<ClauseToken> pickTokens(FuzzedDataProvider& data) {
  static constexpr std::array<std::int64_t, 6> lcids = {10, 11, 21, 1283, 1288, 1294};
  std::vector<ClauseToken> tokens(data.ConsumeIntegralInRange<std::size_t>(0, maxTokens));
  for (ClauseToken& token : tokens) {
    token.word = pickText(data);
    token.rubyCount = pickCount(data);
    token.lcid = lcids[data.ConsumeIntegralInRange<std::size_t>(0, lcids.size() - 1)];
    token.value = pickValue(data);
  }
  return tokens;
}

std::vector<Ranker::Input> pickInputs(FuzzedDataProvider& data) {
  std::vector<Ranker::Input> inputs(data.ConsumeIntegralInRange<std::size_t>(0, maxCandidates));
  for (Ranker::Input& input : inputs) {
    input.text = pickText(data);
    input.readingCount = pickCount(data);
    input.tokens = pickTokens(data);
    // Without this draw the value keeps the default of Ranker::Input.
    if (data.ConsumeBool()) {
      input.value = pickValue(data);
    }
  }
  return inputs;
}

// Keeps the order and leaves out the value, so an index means the same candidate in both forms of
// a list.
std::vector<NeuralPick::Item> itemsOf(const std::vector<Ranker::Input>& inputs) {
  std::vector<NeuralPick::Item> items;
  for (const Ranker::Input& input : inputs) {
    items.push_back({input.text, input.readingCount, input.tokens});
  }
  return items;
}

// Records the text's canonical key; false when it was there already.
bool isNew(std::set<std::string>& seen, const std::string& text) {
  // Comparing keys instead of bytes matters here: NFC writes か followed by U+3099 as が, and
  // pickText can produce both spellings.
  return seen.insert(nfcKey(text)).second;
}

} // namespace

// The order of the draws defines what the bytes mean, so adding or moving one changes what a saved
// input replays.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  FuzzedDataProvider data(bytes, size);
  const std::string reading = pickText(data);
  // Kana forms either follow from the reading or are unrelated to it. The braces fix the order of
  // the two pickText calls, which parentheses would leave open.
  const KanaForms kana = data.ConsumeBool() ? CandidateOrder::kanaForms(reading)
                                            : KanaForms{pickText(data), pickText(data)};
  const auto normal = pickInputs(data);
  const auto neural = pickInputs(data);
  const auto context = pickInputs(data);
  const auto fixed = pickInputs(data);
  RankWeights weights = data.ConsumeBool() ? RankWeights::tuned() : RankWeights::start();
  // Overwrites three fields of the chosen set, so the slots may be negative or huge and the neural
  // weight may be NaN; the other fields stay as the set has them.
  weights.predictionSlot = pickCount(data);
  weights.fixedSlot = pickCount(data);
  weights.neural = pickValue(data);

  const auto neuralItems = itemsOf(neural);
  const auto normalItems = itemsOf(normal);
  std::set<std::string> ordered;
  for (const auto& source : CandidateOrder::arrange(neuralItems, normalItems, reading, kana)) {
    const auto& list =
        source.list == CandidateOrder::Source::List::neural ? neuralItems : normalItems;
    // Must come before the text check, which reads the list at this index. With an empty list any
    // source fails here.
    check(source.index < list.size());
    check(isNew(ordered, list[source.index].text));
  }

  // A set of its own, because the same text may rightly appear in both arrangements.
  std::set<std::string> ranked;
  for (const auto& source : Ranker::arrange(normal, neural, context, fixed, reading, kana,
                                            data.ConsumeBool(), weights)) {
    // The switch has no default, so compilers can warn when an enumerator is added without a case
    // here.
    const std::vector<Ranker::Input>* list = &normal;
    switch (source.list) {
    case Ranker::Source::List::normal:
      list = &normal;
      break;
    case Ranker::Source::List::neural:
      list = &neural;
      break;
    case Ranker::Source::List::context:
      list = &context;
      break;
    case Ranker::Source::List::fixed:
      list = &fixed;
      break;
    }
    check(source.index < list->size());
    check(isNew(ranked, (*list)[source.index].text));
  }
  return 0;
}
