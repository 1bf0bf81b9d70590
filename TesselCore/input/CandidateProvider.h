#pragma once
// The host's kana-kanji conversion engine as the composition sees it. The host supplies it.
//
// A completion may run inside the call that was given it or later, but always on the thread
// that drives the composition; callers must be ready for either.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "TesselCore/input/ConversionCandidate.h"

namespace tessel {

class CandidateProvider {
public:
  using CandidatesCompletion = std::function<void(std::vector<ConversionCandidate>)>;
  using PredictionsCompletion = std::function<void(std::vector<std::string>)>;

  virtual ~CandidateProvider() = default;

  // Hands the candidates for the reading, in the order to offer them, to the completion. Each
  // carries an engineIndex of 0 or more and the number of reading characters it converts.
  virtual void convert(std::string_view reading, CandidatesCompletion completion) = 0;

  // The candidate the user committed, exactly as committed.
  virtual void learn(const ConversionCandidate& candidate) = 0;

  // Hands the texts that may follow the committed candidate to the completion.
  virtual void predictions(const ConversionCandidate& after, PredictionsCompletion completion) = 0;

  // The composition has ended; the engine may drop what it kept for it.
  virtual void reset() = 0;

protected:
  CandidateProvider() = default;
  CandidateProvider(const CandidateProvider&) = default;
  CandidateProvider& operator=(const CandidateProvider&) = default;
};

} // namespace tessel
