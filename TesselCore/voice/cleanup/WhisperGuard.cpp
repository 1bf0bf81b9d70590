/*
 * Judges a recognition result by its stripped text and its scores. `isHallucination` normalizes
 * the text once and runs its tests in turn, the first that holds settling the answer.
 */
#include "TesselCore/voice/cleanup/WhisperGuard.h"

#include <algorithm>

#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/Graphemes.h"
#include "TesselCore/base/Scalars.h"

namespace tessel {

namespace {

constexpr std::u32string_view ignoredMarks = U"、。！？!?・…「」『』（）()";

bool isIgnored(char32_t scalar) {
  return isWhitespaceOrNewline(scalar) || isPunctuation(scalar) ||
         ignoredMarks.find(scalar) != std::u32string_view::npos;
}

} // namespace

std::vector<std::string> scalarCharacters(std::string_view text) {
  std::vector<std::string> characters;
  for (const char32_t scalar : scalars(text)) {
    characters.push_back(fromScalar(scalar));
  }
  return characters;
}

namespace WhisperGuard {

std::string normalized(std::string_view text) {
  std::string out;
  for (const char32_t scalar : scalars(text)) {
    if (!isIgnored(scalar)) {
      out += fromScalar(scalar);
    }
  }
  return out;
}

bool isHallucination(const WhisperResult& result, double audioSeconds,
                     std::span<const std::string> prompt) {
  const std::string heard = normalized(result.text);
  if (heard.empty()) {
    return false;
  }
  // The whole text must equal a phrase, so はい。 matches はい but a longer sentence containing it does
  // not.
  if (std::any_of(phrases.begin(), phrases.end(), [&](std::string_view phrase) {
        return canonicallyEqual(normalized(phrase), heard);
      })) {
    return true;
  }
  if (result.compressionRatio > compressionLimit) {
    return true;
  }
  if (result.noSpeechProb > noSpeechLimit && result.avgLogProb < logProbLimit) {
    return true;
  }
  if (audioSeconds > 0) {
    const auto characters = static_cast<double>(graphemeCount(heard));
    // Clips up to half a second count as half a second, so a tiny duration cannot inflate the
    // rate: 6 characters in 0.1 s give 12 and pass, 7 give 14 and fail.
    const double rate = audioSeconds <= 0.5 ? characters * 2 : characters / audioSeconds;
    if (rate > charsPerSecondLimit) {
      return true;
    }
  }
  // Only a text equal to one single prompt word counts as an echo; several words together do not
  // match.
  return std::any_of(prompt.begin(), prompt.end(), [&](const std::string& word) {
    return canonicallyEqual(normalized(word), heard);
  });
}

} // namespace WhisperGuard

} // namespace tessel
