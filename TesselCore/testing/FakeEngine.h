#pragma once
// The host's conversion engine for tests, benchmarks and fuzz targets. It answers a reading
// with `answer` where set, else from `table` (nothing for a reading it lacks), and the texts
// after a candidate with `predict` where set, else from `predictionTable`. A request is answered
// inside the call while `answersInline` (`predictsInline` for predictions) says so; otherwise it
// waits in `pending` (`pendingPredictions`) until the caller answers it. Like FakeField, it
// records every call in order: "convert(かんじ)", "learn(漢字)", "predictions(漢字)", "reset".
// Header-only: a program that uses it also links tessel_input.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "TesselCore/input/CandidateProvider.h"
#include "TesselCore/testing/CallRecorder.h"

namespace tessel::test {

class FakeEngine final : public CandidateProvider {
public:
  // A conversion request that waits for its answer.
  struct Pending {
    std::string reading;
    CandidatesCompletion completion;
  };

  // Records into `calls`.
  FakeEngine() : record_(&calls) {}
  // Records into `log`, which outlives the engine, or nowhere when it is null.
  explicit FakeEngine(std::vector<std::string>* log) : record_(log) {}
  FakeEngine(const FakeEngine&) = delete;
  FakeEngine& operator=(const FakeEngine&) = delete;

  void convert(std::string_view reading, CandidatesCompletion completion) override {
    record_("convert(", reading, ")");
    if (answersInline()) {
      completion(answerFor(reading));
    } else {
      pending.push_back({std::string(reading), std::move(completion)});
    }
  }
  void learn(const ConversionCandidate& candidate) override {
    record_("learn(", candidate.text, ")");
  }
  // The texts are taken when asked, and handed over now or later.
  void predictions(const ConversionCandidate& after, PredictionsCompletion completion) override {
    record_("predictions(", after.text, ")");
    std::vector<std::string> texts = predictionsFor(after);
    if (predictsInline()) {
      completion(std::move(texts));
    } else {
      pendingPredictions.push_back([completion, texts] { completion(texts); });
    }
  }
  // With `forgetsOnReset`, the waiting requests are dropped unanswered.
  void reset() override {
    record_("reset");
    if (forgetsOnReset) {
      pending.clear();
      pendingPredictions.clear();
    }
  }

  // Every request from now on waits until the caller answers it.
  void answerLate() {
    answersInline = [] { return false; };
    predictsInline = [] { return false; };
  }

  std::vector<ConversionCandidate> answerFor(std::string_view reading) const {
    if (answer) {
      return answer(reading);
    }
    const auto found = table.find(std::string(reading));
    return found == table.end() ? std::vector<ConversionCandidate>{} : found->second;
  }
  std::vector<std::string> predictionsFor(const ConversionCandidate& after) const {
    if (predict) {
      return predict(after);
    }
    const auto found = predictionTable.find(after.text);
    return found == predictionTable.end() ? std::vector<std::string>{} : found->second;
  }

  std::vector<std::string> calls;
  std::map<std::string, std::vector<ConversionCandidate>> table;
  std::map<std::string, std::vector<std::string>> predictionTable;
  std::function<std::vector<ConversionCandidate>(std::string_view reading)> answer;
  std::function<std::vector<std::string>(const ConversionCandidate& after)> predict;
  std::function<bool()> answersInline = [] { return true; };
  std::function<bool()> predictsInline = [] { return true; };
  bool forgetsOnReset = false;
  std::vector<Pending> pending;
  std::vector<std::function<void()>> pendingPredictions;

private:
  CallRecorder record_;
};

} // namespace tessel::test
