#pragma once
// When a silence in continuous dictation is long enough to cut the stream into a segment.

namespace tessel::PauseRule {

// Seconds of silence after the last voiced moment that end a segment.
inline constexpr double pause = 1.5;

// Whether to cut now: never while `holding` or `pending`; otherwise only when there has been
// voice since the last cut (lastVoiced > 0 and > lastCut) and at least `pause` seconds have
// passed since it. Times are seconds on one clock.
bool shouldCut(double now, double lastVoiced, double lastCut, bool pending, bool holding);

} // namespace tessel::PauseRule
