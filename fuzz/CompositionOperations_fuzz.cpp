// Byte-driven operation sequences on the composition manager: keys, deletions, selection and
// focus steps, commits, bar taps, model answers with random revisions, context ranking switched
// on and off, and engine answers that come inline or late, repeated, out of order or never.
// Nothing crashes, and the selection and focus indexes stay inside their lists after every
// operation and whenever onChange runs.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <memory>
#include <string>
#include <vector>

#include "TesselCore/composition/CompositionManager.h"

namespace {

using namespace tessel;

constexpr std::size_t maxOperations = 200;
constexpr std::size_t maxCandidates = 6;

void check(bool holds) {
  if (!holds) {
    std::abort();
  }
}

const std::vector<std::string> pieces = {"か", "き", "ょ",     "う", "a",  "1",  "2",  "ー",
                                         "、", "「", "\u3099", "😀",  "は", "ん", "じ", "Z"};

class Sink : public MarkedTextSink {
public:
  std::optional<std::string> contextBefore() const override { return text; }
  void insert(std::string_view inserted) override { text += inserted; }
  void deleteBackward() override {
    if (!text.empty()) {
      text.pop_back();
    }
  }
  void moveCursor(std::int64_t) override {}
  void setMarked(std::string_view) override {}
  void finishMarked(std::string_view finished) override { text += finished; }
  std::string text;
};

class Provider : public CandidateProvider {
public:
  explicit Provider(FuzzedDataProvider& data) : data_(data) {}
  void convert(std::string_view reading, CandidatesCompletion completion) override {
    if (data_.ConsumeBool()) {
      completion(answer(reading));
    } else {
      pending.push_back({std::string(reading), std::move(completion)});
    }
  }
  void learn(const ConversionCandidate&) override {}
  void predictions(const ConversionCandidate&, PredictionsCompletion completion) override {
    std::vector<std::string> texts = {pick(), pick()};
    if (data_.ConsumeBool()) {
      completion(texts);
    } else {
      pendingPredictions.push_back([completion, texts] { completion(texts); });
    }
  }
  void reset() override {}

  std::string pick() {
    return pieces[data_.ConsumeIntegralInRange<std::size_t>(0, pieces.size() - 1)];
  }

  std::vector<ConversionCandidate> answer(std::string_view) {
    std::vector<ConversionCandidate> list;
    const auto count = data_.ConsumeIntegralInRange<std::size_t>(0, maxCandidates);
    for (std::size_t index = 0; index < count; ++index) {
      ConversionCandidate candidate(pick() + pick(),
                                    data_.ConsumeIntegralInRange<std::int64_t>(-3, 8),
                                    static_cast<std::int64_t>(index));
      candidate.isPrediction = data_.ConsumeBool();
      candidate.isClause = data_.ConsumeBool();
      list.push_back(std::move(candidate));
    }
    return list;
  }

  struct Pending {
    std::string reading;
    CandidatesCompletion completion;
  };
  std::vector<Pending> pending;
  std::vector<std::function<void()>> pendingPredictions;

private:
  FuzzedDataProvider& data_;
};

void checkIndexes(const CompositionManager& manager) {
  if (auto selected = manager.selectedIndex()) {
    check(*selected >= 0 && *selected < static_cast<std::int64_t>(manager.candidates().size()));
  }
  if (auto focused = manager.focusIndex()) {
    check(*focused >= 0 && *focused < static_cast<std::int64_t>(manager.focusCandidates().size()));
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  FuzzedDataProvider data(bytes, size);
  auto sink = std::make_shared<Sink>();
  auto provider = std::make_shared<Provider>(data);
  auto manager = CompositionManager::create(sink, provider, [] { return Moment{800'000'000}; });
  manager->sources.emojiLookup = [](std::string_view) { return std::vector<std::string>{"😀"}; };
  if (data.ConsumeBool()) {
    // Features that know some of the readings typed below, so context ranking has work to do.
    UsageFeatures usage;
    for (const char* reading : {"か", "かき", "きょう", "かん"}) {
      usage.absorb(TypingEvent(reading, provider->pick() + provider->pick(), "今日は", "",
                               Moment{1}, TypingEvent::Source::typed, {}));
    }
    manager->usage = std::move(usage);
    manager->contextRanking = data.ConsumeBool();
  }
  if (data.ConsumeBool()) {
    manager->hooks.contextAfter = [&data] {
      return data.ConsumeBool() ? std::string("です") : std::string();
    };
  }
  // The host reads the published state from inside the hook, mid-operation.
  manager->hooks.onChange = [&manager] { checkIndexes(*manager); };
  for (std::size_t step = 0; step < maxOperations && data.remaining_bytes() > 0; ++step) {
    switch (data.ConsumeIntegralInRange<int>(0, 18)) {
    case 0:
      manager->insert(provider->pick());
      break;
    case 1:
      manager->deleteBackward();
      break;
    case 2:
      manager->selectNext();
      break;
    case 3:
      manager->moveBoundary(data.ConsumeIntegral<std::int64_t>());
      break;
    case 4:
      manager->setFocus(data.ConsumeIntegralInRange<std::int64_t>(-2, 10));
      break;
    case 5:
      manager->commitSelectedOrReading();
      break;
    case 6:
      manager->commitAsIs();
      break;
    case 7:
      manager->selectBar(data.ConsumeIntegralInRange<std::int64_t>(-2, 10));
      break;
    case 8:
      manager->replaceTail(data.ConsumeIntegral<std::int64_t>(), provider->pick());
      break;
    case 9:
      manager->deleteWord(std::nullopt);
      break;
    case 10:
      manager->abandon();
      break;
    case 11:
      manager->clearFocus();
      break;
    case 12: {
      // A late answer, possibly out of order, possibly answered again.
      if (!provider->pending.empty()) {
        const auto index =
            data.ConsumeIntegralInRange<std::size_t>(0, provider->pending.size() - 1);
        auto request = provider->pending[index];
        if (data.ConsumeBool()) {
          provider->pending.erase(provider->pending.begin() + static_cast<std::ptrdiff_t>(index));
        }
        request.completion(provider->answer(request.reading));
      }
      break;
    }
    case 13: {
      if (!provider->pendingPredictions.empty()) {
        auto answer = provider->pendingPredictions.front();
        provider->pendingPredictions.erase(provider->pendingPredictions.begin());
        answer();
      }
      break;
    }
    case 14:
      manager->applyAIPredictions({provider->pick(), ""},
                                  data.ConsumeBool() ? manager->predictionRevision()
                                                     : data.ConsumeIntegral<std::int64_t>());
      break;
    case 15: {
      std::vector<std::string> texts;
      for (const ConversionCandidate& candidate : manager->candidates()) {
        texts.push_back(candidate.text);
      }
      manager->applyAIPick(provider->pick() + provider->pick(), manager->reading(), texts);
      break;
    }
    case 16:
      manager->applyAICompletions({{provider->pick(), manager->reading() + provider->pick()}},
                                  manager->reading());
      break;
    case 17:
      manager->contextRanking = !manager->contextRanking;
      break;
    default:
      manager->insertPrediction(provider->pick());
      break;
    }
    checkIndexes(*manager);
  }
  return 0;
}
