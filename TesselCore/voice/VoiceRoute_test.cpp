/*
 * Checks the start decision and the stop decision, above all at their memory limits. A helper
 * builds a state in which the keyboard route is open, and the table alters it to see which route
 * results.
 */
#include "TesselCore/voice/VoiceRoute.h"

#include <cmath>

#include <gtest/gtest.h>

namespace tessel::VoiceRoutes {
namespace {

// Every condition for dictation inside the keyboard in order, free memory unknown.
Input ready() {
  // warmSession and crashedLastTime must be false for the keyboard route, and their defaults
  // already see to that.
  Input input;
  input.fullAccess = input.settingOn = input.micGranted = input.localeReady = input.osVerified =
      true;
  return input;
}

TEST(VoiceRoute, DecideTable) {
  // Each call changes its own fresh state, so one row cannot affect another and a changed route
  // comes from that row's one change.
  const auto with = [](auto change) {
    Input input = ready();
    change(input);
    return input;
  };
  // Without full access the guide wins over whatever else is missing, as the default Input shows.
  // The NaN row stays in the keyboard because NaN < 40 is false.
  const struct {
    const char* name;
    Input input;
    VoiceRoute route;
  } cases[] = {
      {"all in order, memory unknown", ready(), VoiceRoute::inKeyboard},
      {"40 MB free", with([](Input& i) { i.memoryRoomMB = 40; }), VoiceRoute::inKeyboard},
      {"39.9 MB free", with([](Input& i) { i.memoryRoomMB = 39.9; }), VoiceRoute::app},
      {"no full access", with([](Input& i) { i.fullAccess = false; }), VoiceRoute::fullAccessGuide},
      {"no full access, nothing else either", Input{}, VoiceRoute::fullAccessGuide},
      {"setting off", with([](Input& i) { i.settingOn = false; }), VoiceRoute::app},
      {"warm session in the app", with([](Input& i) { i.warmSession = true; }), VoiceRoute::app},
      {"no microphone", with([](Input& i) { i.micGranted = false; }), VoiceRoute::app},
      {"locale not ready", with([](Input& i) { i.localeReady = false; }), VoiceRoute::app},
      {"system not verified", with([](Input& i) { i.osVerified = false; }), VoiceRoute::app},
      {"crashed last time", with([](Input& i) { i.crashedLastTime = true; }), VoiceRoute::app},
      {"memory not a number", with([](Input& i) { i.memoryRoomMB = std::nan(""); }),
       VoiceRoute::inKeyboard},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(decide(c.input), c.route);
  }
}

TEST(VoiceRoute, StopsOnlyOnKnownLowMemory) {
  EXPECT_FALSE(shouldStop(std::nullopt));
  // The limit is exclusive: 20 itself goes on and 19.99 stops.
  EXPECT_FALSE(shouldStop(20));
  EXPECT_TRUE(shouldStop(19.99));
  EXPECT_TRUE(shouldStop(-1));
}

} // namespace
} // namespace tessel::VoiceRoutes
