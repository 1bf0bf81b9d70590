#pragma once
// Checks shared by the tests of the InputActivity adapters.

#include "Quillon/platform/InputActivity.h"

namespace quillon::harness {

// Gives the loop a few turns, so that socket notifiers read whatever their peers have sent.
void letTheLoopRun();

// Expects what an adapter without its source reports: the unknown idle time, and a monitor that
// is installed and removed but never fires.
void expectUnknownIdleAndSilentMonitor(InputActivity& activity);

} // namespace quillon::harness
