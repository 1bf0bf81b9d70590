/*
 * Bounds a committed word's context and candidate list at construction, and recognises readings
 * made from a prediction.
 */
#include "TesselCore/input/TypingEvent.h"

#include <utility>

#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/Graphemes.h"

namespace tessel {

TypingEvent::TypingEvent(std::string reading, std::string text, std::string_view left,
                         std::string_view right, Moment at, Source source,
                         std::vector<std::string> shown, bool undone)
    : reading(std::move(reading)), text(std::move(text)), left(lastGraphemes(left, leftLimit)),
      right(firstGraphemes(right, rightLimit)), at(at), source(source), shown(std::move(shown)),
      undone(undone) {
  // The parameter of the same name has been moved from, so this-> is needed to reach the member.
  // Cutting the tail keeps the entries shown first.
  if (this->shown.size() > shownLimit) {
    this->shown.resize(shownLimit);
  }
}

bool TypingEvent::isPredictionReading(std::string_view reading) {
  // The byte test first: nearly every reading is kana and fails it at once.
  return reading.starts_with(predictionMark) && hasPrefix(reading, predictionMark);
}

} // namespace tessel
