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
#include "TesselCore/testing/FakeEngine.h"
#include "TesselCore/testing/FakeField.h"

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

// One of the pieces, chosen by the data.
std::string pick(FuzzedDataProvider& data) {
  return pieces[data.ConsumeIntegralInRange<std::size_t>(0, pieces.size() - 1)];
}

// Up to maxCandidates candidates of any length and kind.
std::vector<ConversionCandidate> answer(FuzzedDataProvider& data) {
  std::vector<ConversionCandidate> list;
  const auto count = data.ConsumeIntegralInRange<std::size_t>(0, maxCandidates);
  for (std::size_t index = 0; index < count; ++index) {
    ConversionCandidate candidate(pick(data) + pick(data),
                                  data.ConsumeIntegralInRange<std::int64_t>(-3, 8),
                                  static_cast<std::int64_t>(index));
    candidate.isPrediction = data.ConsumeBool();
    candidate.isClause = data.ConsumeBool();
    list.push_back(std::move(candidate));
  }
  return list;
}

// An engine whose answers, and whether they come inside the call or later, the data chooses.
std::shared_ptr<test::FakeEngine> engineOf(FuzzedDataProvider& data) {
  auto engine = std::make_shared<test::FakeEngine>(nullptr);
  engine->answer = [&data](std::string_view) { return answer(data); };
  engine->predict = [&data](const ConversionCandidate&) {
    return std::vector<std::string>{pick(data), pick(data)};
  };
  engine->answersInline = [&data] { return data.ConsumeBool(); };
  engine->predictsInline = [&data] { return data.ConsumeBool(); };
  return engine;
}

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
  // A host field that keeps what it is given, and whose deletes may split a character.
  auto sink = std::make_shared<test::FakeField>(nullptr);
  sink->appends = true;
  auto provider = engineOf(data);
  auto manager = CompositionManager::create(sink, provider, [] { return Moment{800'000'000}; });
  manager->sources.emojiLookup = [](std::string_view) { return std::vector<std::string>{"😀"}; };
  if (data.ConsumeBool()) {
    // Features that know some of the readings typed below, so context ranking has work to do.
    UsageFeatures usage;
    for (const char* reading : {"か", "かき", "きょう", "かん"}) {
      usage.absorb(TypingEvent(reading, pick(data) + pick(data), "今日は", "", Moment{1},
                               TypingEvent::Source::typed, {}));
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
      manager->insert(pick(data));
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
      manager->replaceTail(data.ConsumeIntegral<std::int64_t>(), pick(data));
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
        request.completion(provider->answerFor(request.reading));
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
      manager->applyAIPredictions({pick(data), ""}, data.ConsumeBool()
                                                        ? manager->predictionRevision()
                                                        : data.ConsumeIntegral<std::int64_t>());
      break;
    case 15: {
      std::vector<std::string> texts;
      for (const ConversionCandidate& candidate : manager->candidates()) {
        texts.push_back(candidate.text);
      }
      manager->applyAIPick(pick(data) + pick(data), manager->reading(), texts);
      break;
    }
    case 16:
      manager->applyAICompletions({{pick(data), manager->reading() + pick(data)}},
                                  manager->reading());
      break;
    case 17:
      manager->contextRanking = !manager->contextRanking;
      break;
    default:
      manager->insertPrediction(pick(data));
      break;
    }
    checkIndexes(*manager);
  }
  return 0;
}
