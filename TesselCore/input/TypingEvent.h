#pragma once
// One word committed through the composition: what was converted, what was written, the text on
// either side, when, who placed it, what was shown and whether it was undone. The usage features
// learn from it and the raw typing buffer keeps it.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "TesselCore/base/JsonFields.h"
#include "TesselCore/base/Moment.h"
#include "TesselCore/base/RawEnum.h"

namespace tessel {

struct TypingEvent {
  // Who placed the text: the user, or an automatic pick.
  enum class Source { typed, aiPlaced };

  static constexpr std::size_t leftLimit = 60;  // characters kept before the word
  static constexpr std::size_t rightLimit = 20; // characters kept after it
  static constexpr std::size_t shownLimit = 12; // candidate texts kept
  // Starts the reading of an event made from a prediction, followed by the previous word.
  static constexpr std::string_view predictionMark = "\u2192";

  // The converted reading, or the prediction mark and the previously committed word.
  std::string reading;
  std::string text;  // the committed text
  std::string left;  // the text before it
  std::string right; // the text after it
  Moment at;
  Source source = Source::typed;
  std::vector<std::string> shown; // the candidate texts shown at the time
  bool undone = false;

  // An empty event: the blank the JSON reader fills.
  TypingEvent() = default;
  // Keeps the last leftLimit characters of `left`, the first rightLimit of `right` and the first
  // shownLimit entries of `shown`.
  TypingEvent(std::string reading, std::string text, std::string_view left, std::string_view right,
              Moment at, Source source, std::vector<std::string> shown, bool undone = false);

  // True when the reading begins with the prediction mark.
  bool isPrediction() const { return isPredictionReading(reading); }
  static bool isPredictionReading(std::string_view reading);

  bool operator==(const TypingEvent&) const = default;
};

template <>
inline constexpr auto rawCases<TypingEvent::Source> = rawTable<TypingEvent::Source>({
    {TypingEvent::Source::typed, "typed"},
    {TypingEvent::Source::aiPlaced, "aiPlaced"},
});

// JSON: every member required.
template <>
inline constexpr auto jsonFields<TypingEvent> = std::tuple{
    field("reading", &TypingEvent::reading), field("text", &TypingEvent::text),
    field("left", &TypingEvent::left),       field("right", &TypingEvent::right),
    field("at", &TypingEvent::at),           field("source", &TypingEvent::source),
    field("shown", &TypingEvent::shown),     field("undone", &TypingEvent::undone),
};

} // namespace tessel
