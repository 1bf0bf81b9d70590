#pragma once
// When this process last sent synthesised input through the compositor. The compositor's idle
// notifications do not say where input came from, so the routes that type through it note each
// key they send, and the Wayland idle source takes a resumption that closely follows one for the
// relay's own. Main thread only, like everything that types.

#include <chrono>
#include <optional>

namespace quillon::SyntheticInput {

using Clock = std::chrono::steady_clock;

// Notes that synthesised input is being sent now.
void noteSent();
// When synthesised input was last sent; absent when never.
std::optional<Clock::time_point> lastSent();

} // namespace quillon::SyntheticInput
