/*
 * Implements the send button as a state machine without stored state: next turns a phase and an
 * event into a step, and line turns a phase into the status line. The caller has to keep the
 * returned phase and pass it to the next call.
 */
#include "TesselCore/appstate/ReportSendPhase.h"

namespace tessel {

ReportSendStep next(ReportSendPhase phase, ReportSendEvent event) {
  using Kind = ReportSendEvent::Kind;
  switch (phase) {
  // A failed send shares the case of idle, so the user can retry at once.
  case ReportSendPhase::idle:
  case ReportSendPhase::failed:
    if (event.kind == Kind::tapSend) {
      return {ReportSendPhase::sending, ReportHaptic::light};
    }
    break;
  // A tap during sending matches nothing here and keeps the phase, so it does not start a second
  // send.
  case ReportSendPhase::sending:
    if (event.kind == Kind::result) {
      return event.ok ? ReportSendStep{ReportSendPhase::thanks, ReportHaptic::success}
                      : ReportSendStep{ReportSendPhase::failed, ReportHaptic::error};
    }
    break;
  case ReportSendPhase::thanks:
    if (event.kind == Kind::holdElapsed || event.kind == Kind::typed) {
      return {ReportSendPhase::idle, std::nullopt};
    }
    break;
  }
  // Reached by each pair without a transition, such as a result that arrives in idle.
  return {phase, std::nullopt};
}

ReportLine line(ReportSendPhase phase) {
  switch (phase) {
  case ReportSendPhase::thanks:
    return ReportLine::thanks;
  case ReportSendPhase::failed:
    return ReportLine::failed;
  case ReportSendPhase::idle:
  case ReportSendPhase::sending:
    break;
  }
  return ReportLine::none;
}

} // namespace tessel
