#pragma once
// One dictation of a test user: who recorded it, with which language, route and app, and its
// events (what the recogniser heard, what the transcript tidying answered, what was inserted).
// The library defines the record and its JSON form; recording and sending are the host's.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TesselCore/base/JsonFields.h"

namespace tessel {

struct TesterRecord {
  struct Event {
    // Kinds of event.
    static constexpr std::string_view heard = "heard";       // a recogniser result
    static constexpr std::string_view tidy = "tidy";         // an answer of the tidying
    static constexpr std::string_view inserted = "inserted"; // text put into the field

    double t = 0; // seconds
    std::string kind;
    std::optional<std::string> text;
    std::optional<std::string> stripped; // the heard text after rule clean-up
    std::optional<bool> tidyAsked;       // whether tidying was asked for this heard text
    std::optional<std::string> model;    // the model that answered
    std::optional<std::string> accepted; // the tidied text that was accepted
    std::optional<std::string> reason;   // given with a tidy answer
    std::optional<double> sec;           // duration in seconds

    bool operator==(const Event&) const = default;
  };

  static constexpr std::int64_t currentVersion = 1;

  // A new record is made with designated initialisers: version 1, not ended, no audio and no
  // events unless given.
  std::int64_t v = currentVersion;
  std::string id;
  std::string testerID;
  std::optional<std::string> name;
  std::string locale;
  std::string route; // the route the voice input took
  double startedAt = 0;
  std::optional<double> endedAt;  // absent while the dictation runs
  std::optional<std::string> end; // how the dictation ended
  std::string device;
  std::string os;
  std::string app;
  bool hasAudio = false;
  std::vector<Event> events;

  // The texts of the heard events, in order, joined without separator.
  std::string rawText() const;
  // For each heard event, the accepted text of the first later tidy event when tidying was
  // asked for it, else its stripped text; joined without separator.
  std::string tidyText() const;
  // The texts of the inserted events, in order, joined without separator.
  std::string insertedText() const;

  bool operator==(const TesterRecord&) const = default;
};

// JSON: strict; optional members left out when absent.
template <>
inline constexpr auto jsonFields<TesterRecord::Event> = std::tuple{
    field("t", &TesterRecord::Event::t),
    field("kind", &TesterRecord::Event::kind),
    field("text", &TesterRecord::Event::text),
    field("stripped", &TesterRecord::Event::stripped),
    field("tidyAsked", &TesterRecord::Event::tidyAsked),
    field("model", &TesterRecord::Event::model),
    field("accepted", &TesterRecord::Event::accepted),
    field("reason", &TesterRecord::Event::reason),
    field("sec", &TesterRecord::Event::sec),
};

template <>
inline constexpr auto jsonFields<TesterRecord> = std::tuple{
    field("v", &TesterRecord::v),
    field("id", &TesterRecord::id),
    field("testerID", &TesterRecord::testerID),
    field("name", &TesterRecord::name),
    field("locale", &TesterRecord::locale),
    field("route", &TesterRecord::route),
    field("startedAt", &TesterRecord::startedAt),
    field("endedAt", &TesterRecord::endedAt),
    field("end", &TesterRecord::end),
    field("device", &TesterRecord::device),
    field("os", &TesterRecord::os),
    field("app", &TesterRecord::app),
    field("hasAudio", &TesterRecord::hasAudio),
    field("events", &TesterRecord::events),
};

} // namespace tessel
