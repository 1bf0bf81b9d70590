#pragma once
// The names under which the keyboard and its host app exchange small values through the app
// group's preference suite, and the notification names they post to each other. The library only
// defines the names; the keyboard and the host app read, write, post and observe them.

#include <span>
#include <string>
#include <string_view>

#include "TesselCore/geometry/BuilderPosture.h"

namespace tessel::SharedKeys {

// Preference keys.
inline constexpr std::string_view showAdjustButton = "tessel.showAdjustButton";
inline constexpr std::string_view fullAccessSeenAt = "tessel.fullAccessSeenAt";
inline constexpr std::string_view typedKeys = "tessel.typedKeys";
inline constexpr std::string_view flickOnly = "tessel.flickOnly.v2";
inline constexpr std::string_view alphabetFull = "tessel.alphabetFull";
inline constexpr std::string_view noKana = "tessel.noKana";
inline constexpr std::string_view liveConversion = "tessel.liveConversion";
inline constexpr std::string_view resizeRequestedAt = "tessel.resizeRequestedAt";
// The closed posture in landscape, which BuilderPosture does not name.
inline constexpr std::string_view closedLandscapeArea = "tessel.area.closedLandscape";
inline constexpr std::string_view needsGlobe = "tessel.needsGlobe";
inline constexpr std::string_view phraseMemoryClearAt = "tessel.phraseMemoryClearAt";
inline constexpr std::string_view learnFromTyping = "tessel.learnFromTyping";
inline constexpr std::string_view typingHistoryClearAt = "tessel.typingHistoryClearAt";
inline constexpr std::string_view emojiRecentsShared = "tessel.emojiRecents.shared";

// Notification names.
inline constexpr std::string_view fullAccessNotification = "com.lumbrett.tessel.fullaccess";
inline constexpr std::string_view keyboardShownNotification = "com.lumbrett.tessel.shown";
inline constexpr std::string_view resizeNotification = "com.lumbrett.tessel.resize";
inline constexpr std::string_view feelNotification = "com.lumbrett.tessel.feel";

// "tessel.keyboardArea." + "open" or "closed" + "." + "landscape" or "portrait".
std::string keyboardArea(bool open, bool landscape);
// "tessel.area." + the posture's raw name.
std::string postureArea(BuilderPosture posture);
// "tessel.areaOriginX." + the posture's raw name.
std::string areaOriginX(BuilderPosture posture);
// "tessel.diag.frames." + the posture's raw name (a diagnostic key).
std::string placedFrames(BuilderPosture posture);
// "tessel.diag.builderFrames." + the posture's raw name (a diagnostic key).
std::string builderFrames(BuilderPosture posture);

// The default of the noKana switch: true unless some language tag begins with "ja" in any case
// (so true for an empty list).
bool defaultNoKana(std::span<const std::string> languages);

} // namespace tessel::SharedKeys
