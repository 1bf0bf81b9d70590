#include "Quillon/testing/TypingChecks.h"

#include <optional>

#include <gtest/gtest.h>

#include "Quillon/testing/InputActivityChecks.h"
#include "Quillon/testing/TlsClients.h"

namespace quillon::harness {

void expectADoneCallBackMayDestroyTheKeyboard(std::unique_ptr<SyntheticKeyboard> keyboard) {
  SyntheticKeyboard& typing = *keyboard;
  std::optional<bool> typed;
  int laterCalls = 0;
  typing.typeText("a", [&](bool asTyped) {
    typed = asTyped;
    keyboard.reset();
  });
  // With no key of their own, both end in the step that ends the first.
  typing.typeText("", [&](bool) { ++laterCalls; });
  typing.typeText("", [&](bool) { ++laterCalls; });
  ASSERT_TRUE(fake::waitFor([&] { return typed.has_value(); }));
  EXPECT_TRUE(*typed);
  EXPECT_EQ(keyboard, nullptr);
  letTheLoopRun();
  EXPECT_EQ(laterCalls, 0);
}

} // namespace quillon::harness
