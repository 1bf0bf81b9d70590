#include "TesselCore/voice/VoiceCellsTiming.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "TesselCore/voice/VoiceCellsMath.h"

namespace tessel {
namespace {

// Phase boundaries of the progress.
constexpr double roundEnd = VoiceCellsMath::t1;
constexpr double splitEnd = VoiceCellsMath::gatherStart;
constexpr double gatherEnd = VoiceCellsMath::t3;
// Progress covered by each phase.
constexpr double roundSpan = 0.25;
constexpr double splitSpan = 0.35;
constexpr double gatherSpan = 1;
// Seconds below which no time is left to move.
constexpr double timeLeft = 1e-9;
// Share of the way-in time at which the face has faded in completely.
constexpr double faceIn = 0.55;

// A stored number of seconds: a double or an integer, finite, held to the range.
std::optional<double> storedSeconds(const PreferenceSuite& suite, std::string_view key,
                                    VoiceCellsTiming::Range range) {
  const auto value = suite.value(key);
  if (!value) {
    return std::nullopt;
  }
  std::optional<double> seconds;
  if (const auto* number = value->get<double>()) {
    seconds = *number;
  } else if (const auto* integer = value->get<std::int64_t>()) {
    seconds = static_cast<double>(*integer);
  }
  if (!seconds || !std::isfinite(*seconds)) {
    return std::nullopt;
  }
  return std::clamp(*seconds, range.lower, range.upper);
}

double limited(double value, double lower, double upper) {
  return std::max(lower, std::min(value, upper));
}

} // namespace

VoiceCellsTiming VoiceCellsTiming::load(const PreferenceSuite* suite) {
  if (suite == nullptr) {
    return standard;
  }
  return {storedSeconds(*suite, Key::round, roundRange).value_or(standard.round),
          storedSeconds(*suite, Key::split, splitRange).value_or(standard.split),
          storedSeconds(*suite, Key::gather, gatherRange).value_or(standard.gather),
          storedSeconds(*suite, Key::back, backRange).value_or(standard.back)};
}

void VoiceCellsTiming::save(PreferenceSuite* suite) const {
  if (suite == nullptr) {
    return;
  }
  suite->set(Key::round, round);
  suite->set(Key::split, split);
  suite->set(Key::gather, gather);
  suite->set(Key::back, back);
}

double VoiceCellsTiming::rate(double progress) const {
  if (progress < roundEnd) {
    return roundSpan / round;
  }
  if (progress < splitEnd) {
    return splitSpan / split;
  }
  return gatherSpan / gather;
}

// Each pass either spends all the time left or reaches the next phase's end, so the loop ends
// after at most three passes, whatever the durations (0, negative, infinite or not a number).
double VoiceCellsTiming::advance(double progress, double seconds) const {
  while (seconds > timeLeft && progress < gatherEnd) {
    const double end = progress < roundEnd ? roundEnd : progress < splitEnd ? splitEnd : gatherEnd;
    const double speed = rate(progress);
    const double toEnd = (end - progress) / speed;
    if (seconds > toEnd) {
      progress = end;
      seconds -= toEnd;
    } else {
      progress += speed * seconds;
      seconds = 0;
    }
  }
  return progress < gatherEnd ? progress : gatherEnd;
}

// As advance, backwards: each pass spends the time or reaches the current phase's start.
double VoiceCellsTiming::retreat(double progress, double seconds) const {
  const double speedUp = total() / back;
  while (seconds > timeLeft && progress > 0) {
    double start = 0;
    double middle = roundEnd / 2;
    if (progress > splitEnd) {
      start = splitEnd;
      middle = (splitEnd + gatherEnd) / 2;
    } else if (progress > roundEnd) {
      start = roundEnd;
      middle = (roundEnd + splitEnd) / 2;
    }
    const double speed = rate(middle) * speedUp;
    const double toStart = (progress - start) / speed;
    if (seconds > toStart) {
      progress = start;
      seconds -= toStart;
    } else {
      progress -= speed * seconds;
      seconds = 0;
    }
  }
  // Not-a-number (from durations that are not numbers) ends at the start as well.
  return progress > 0 ? progress : 0;
}

double VoiceCellsTiming::realFrac(double progress) const {
  const double p = limited(progress, 0, gatherEnd);
  const double roundShare = p <= 0 ? 0 : p <= roundEnd ? p / roundSpan : 1;
  const double splitShare = p > splitEnd ? 1 : std::max(p - roundEnd, 0.0) / splitSpan;
  const double gatherShare = std::max(p - splitEnd, 0.0);
  return (roundShare * round + splitShare * split + gatherShare * gather) / total();
}

double VoiceCellsTiming::faceFade(double progress) const {
  return VoiceCellsMath::ease(std::min(realFrac(progress) / faceIn, 1.0));
}

} // namespace tessel
