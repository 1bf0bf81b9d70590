#pragma once
// Checks shared by the tests of the typing routes (every SyntheticKeyboard).

#include <memory>

#include "Quillon/platform/linux/SyntheticKeyboard.h"

namespace quillon::harness {

// Expects what SyntheticKeyboard promises of a `done` call-back that destroys the keyboard: it
// hears that its text was typed, the keyboard goes quietly, and the call-backs of the texts
// that ended in the same step are not called. The keyboard must be ready to type.
void expectADoneCallBackMayDestroyTheKeyboard(std::unique_ptr<SyntheticKeyboard> keyboard);

} // namespace quillon::harness
