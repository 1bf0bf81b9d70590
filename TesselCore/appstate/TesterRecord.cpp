/*
 * Builds a dictation's three texts by walking its events in stored order; their times are not
 * consulted. The raw and inserted texts share one filter, while the tidy text pairs each heard
 * event with a later answer.
 */
#include "TesselCore/appstate/TesterRecord.h"

#include <algorithm>
#include <iterator>

namespace tessel {
namespace {

std::string joinedTexts(const std::vector<TesterRecord::Event>& events, std::string_view kind) {
  std::string joined;
  for (const auto& event : events) {
    if (event.kind == kind && event.text) {
      joined += *event.text;
    }
  }
  return joined;
}

} // namespace

std::string TesterRecord::rawText() const {
  return joinedTexts(events, Event::heard);
}

std::string TesterRecord::insertedText() const {
  return joinedTexts(events, Event::inserted);
}

std::string TesterRecord::tidyText() const {
  std::string joined;
  for (auto heard = events.begin(); heard != events.end(); ++heard) {
    if (heard->kind != Event::heard) {
      continue;
    }
    const std::string* piece = heard->stripped ? &*heard->stripped : nullptr;
    if (heard->tidyAsked.value_or(false)) {
      // A later heard event does not end the search: its tidy answer may come after it.
      const auto answer = std::find_if(std::next(heard), events.end(), [](const Event& event) {
        return event.kind == Event::tidy;
      });
      // An answer without accepted text leaves the stripped piece in place. The answer is not used
      // up: two heard events that both asked before one answer X give XX.
      if (answer != events.end() && answer->accepted) {
        piece = &*answer->accepted;
      }
    }
    if (piece != nullptr) {
      joined += *piece;
    }
  }
  return joined;
}

} // namespace tessel
