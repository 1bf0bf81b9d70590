#pragma once
// The send button of the report form: its phases, what moves it from one to the next with
// which haptic feedback, and the timing of the thank-you feedback.

#include <optional>
#include <string_view>

#include "TesselCore/base/RawEnum.h"

namespace tessel {

enum class ReportSendPhase { idle, sending, thanks, failed };

// What happens to the form.
struct ReportSendEvent {
  enum class Kind { result, tapSend, holdElapsed, typed };

  Kind kind = Kind::tapSend;
  bool ok = false; // for `result` only: whether sending succeeded

  static constexpr ReportSendEvent result(bool ok) { return {Kind::result, ok}; }
  static constexpr ReportSendEvent tapSend() { return {Kind::tapSend}; }
  static constexpr ReportSendEvent holdElapsed() { return {Kind::holdElapsed}; }
  static constexpr ReportSendEvent typed() { return {Kind::typed}; }

  // The flag counts only for `result`.
  constexpr bool operator==(const ReportSendEvent& other) const {
    return kind == other.kind && (kind != Kind::result || ok == other.ok);
  }
};

// The feedback the host plays.
enum class ReportHaptic { light, success, error };
// The status line the form shows.
enum class ReportLine { none, thanks, failed };

struct ReportSendStep {
  ReportSendPhase phase = ReportSendPhase::idle;
  std::optional<ReportHaptic> haptic;

  bool operator==(const ReportSendStep&) const = default;
};

template <>
inline constexpr auto rawCases<ReportSendPhase> = rawTable<ReportSendPhase>({
    {ReportSendPhase::idle, "idle"},
    {ReportSendPhase::sending, "sending"},
    {ReportSendPhase::thanks, "thanks"},
    {ReportSendPhase::failed, "failed"},
});
template <>
inline constexpr auto rawCases<ReportSendEvent::Kind> = rawTable<ReportSendEvent::Kind>({
    {ReportSendEvent::Kind::result, "result"},
    {ReportSendEvent::Kind::tapSend, "tapSend"},
    {ReportSendEvent::Kind::holdElapsed, "holdElapsed"},
    {ReportSendEvent::Kind::typed, "typed"},
});
template <>
inline constexpr auto rawCases<ReportHaptic> = rawTable<ReportHaptic>({
    {ReportHaptic::light, "light"},
    {ReportHaptic::success, "success"},
    {ReportHaptic::error, "error"},
});
template <>
inline constexpr auto rawCases<ReportLine> = rawTable<ReportLine>({
    {ReportLine::none, "none"},
    {ReportLine::thanks, "thanks"},
    {ReportLine::failed, "failed"},
});

// The phase after the event and the haptic to play. A tap sends from idle or failed; a result
// counts only while sending; thanks ends when the hold time passes or the user types. Any other
// event keeps the phase without haptic.
ReportSendStep next(ReportSendPhase phase, ReportSendEvent event);

// Whether the send button is drawn strong.
constexpr bool buttonIsStrong(ReportSendPhase phase, bool canSend) {
  return canSend || phase == ReportSendPhase::thanks;
}

// The status line of the phase.
ReportLine line(ReportSendPhase phase);

// Timing (seconds) and scale factors of the thank-you feedback.
namespace ReportThanks {
inline constexpr double hold = 2.5;
inline constexpr double pressedScale = 0.97;
inline constexpr double popScale = 1.04;
inline constexpr double popUp = 0.14;
inline constexpr double popTotal = 0.45;
inline constexpr double checkDraw = 0.35;
inline constexpr double lineDelay = 0.15;
inline constexpr double back = 0.25;
inline constexpr double reducedSwap = 0.2;
} // namespace ReportThanks

} // namespace tessel
