/*
 * Checks the transitions of the send button, the equality of events, and the button strength and
 * status line of a phase. The transition test walks through all pairs of phase and event instead
 * of only the listed ones, so an unintended transition fails as well.
 */
#include "TesselCore/appstate/ReportSendPhase.h"

#include <gtest/gtest.h>

#include <vector>

namespace tessel {
namespace {

using Phase = ReportSendPhase;
using Event = ReportSendEvent;

TEST(ReportSendPhase, TransitionTable) {
  // A result appears once per flag value because the flag decides the next phase. Four phases with
  // five events give 20 pairs, of which six are listed and 14 must change nothing.
  const std::vector<Event> events = {Event::result(true), Event::result(false), Event::tapSend(),
                                     Event::holdElapsed(), Event::typed()};
  const struct {
    Phase phase;
    Event event;
    ReportSendStep step;
  } listed[] = {
      {Phase::idle, Event::tapSend(), {Phase::sending, ReportHaptic::light}},
      {Phase::failed, Event::tapSend(), {Phase::sending, ReportHaptic::light}},
      {Phase::sending, Event::result(true), {Phase::thanks, ReportHaptic::success}},
      {Phase::sending, Event::result(false), {Phase::failed, ReportHaptic::error}},
      {Phase::thanks, Event::holdElapsed(), {Phase::idle, std::nullopt}},
      {Phase::thanks, Event::typed(), {Phase::idle, std::nullopt}},
  };
  // Every pair: the listed ones as the table says, all others keep the phase without haptic.
  for (const Phase phase : allCases<Phase>()) {
    for (const Event& event : events) {
      ReportSendStep expected{phase, std::nullopt};
      for (const auto& row : listed) {
        // Event equality includes the flag for results, so a failed result does not match the row
        // of a successful one.
        if (row.phase == phase && row.event == event) {
          expected = row.step;
        }
      }
      EXPECT_EQ(next(phase, event), expected)
          << toRaw(phase) << " + " << toRaw(event.kind) << "(" << event.ok << ")";
    }
  }
}

TEST(ReportSendPhase, EventsCompareTheFlagOnlyForResults) {
  EXPECT_EQ(Event::result(true), Event::result(true));
  EXPECT_NE(Event::result(true), Event::result(false));
  // Built as an aggregate, since the typed() factory leaves the flag false; the differing flag
  // must not matter.
  EXPECT_EQ(Event::typed(), (Event{Event::Kind::typed, true}));
  EXPECT_NE(Event::typed(), Event::tapSend());
}

TEST(ReportSendPhase, ButtonAndLine) {
  EXPECT_TRUE(buttonIsStrong(Phase::idle, true));
  EXPECT_FALSE(buttonIsStrong(Phase::idle, false));
  EXPECT_FALSE(buttonIsStrong(Phase::failed, false));
  // The thanks phase keeps the button strong even when nothing can be sent.
  EXPECT_TRUE(buttonIsStrong(Phase::thanks, false));
  EXPECT_EQ(line(Phase::idle), ReportLine::none);
  // Sending has no line, so the message of an earlier failure disappears on a retry.
  EXPECT_EQ(line(Phase::sending), ReportLine::none);
  EXPECT_EQ(line(Phase::thanks), ReportLine::thanks);
  EXPECT_EQ(line(Phase::failed), ReportLine::failed);
}

} // namespace
} // namespace tessel
