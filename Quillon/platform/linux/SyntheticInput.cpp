/*
 * Keeps one process-wide moment in a function-local static, empty until `noteSent` first stores
 * the steady clock's time, which `lastSent` copies out.
 */
#include "Quillon/platform/linux/SyntheticInput.h"

namespace quillon::SyntheticInput {
namespace {

std::optional<Clock::time_point>& lastSentMoment() {
  static std::optional<Clock::time_point> moment;
  return moment;
}

} // namespace

void noteSent() {
  lastSentMoment() = Clock::now();
}

std::optional<Clock::time_point> lastSent() {
  return lastSentMoment();
}

} // namespace quillon::SyntheticInput
