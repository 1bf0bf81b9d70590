// The effective values the keyboard reads from the stored settings fields, and the rules for
// what the column beside the keys shows: members of TesselSettings.

#include <algorithm>

#include "TesselCore/geometry/PhysicalScale.h"
#include "TesselCore/settings/TesselSettings.h"

namespace tessel {

// Like the getters down to showMic(), reads an absent field as on. Reading does not fill the
// field, so a record keeps the difference between never chosen and chosen.
bool TesselSettings::useNeuralEngine() const {
  return neuralEngine.value_or(true);
}
// Stores the value even when it equals the default. From then on the field is present, and a later
// change of default no longer affects this record.
void TesselSettings::setUseNeuralEngine(bool on) {
  neuralEngine = on;
}
bool TesselSettings::romajiInput() const {
  return romaji.value_or(true);
}
void TesselSettings::setRomajiInput(bool on) {
  romaji = on;
}
bool TesselSettings::alnumCandidates() const {
  return alnum.value_or(true);
}
void TesselSettings::setAlnumCandidates(bool on) {
  alnum = on;
}
bool TesselSettings::showsReportEntry() const {
  return reportEntry.value_or(true);
}
void TesselSettings::setShowsReportEntry(bool on) {
  reportEntry = on;
}
bool TesselSettings::showsSplitButton() const {
  return splitButton.value_or(true);
}
void TesselSettings::setShowsSplitButton(bool on) {
  splitButton = on;
}
bool TesselSettings::clipboardHistory() const {
  return clipHistory.value_or(true);
}
void TesselSettings::setClipboardHistory(bool on) {
  clipHistory = on;
}
bool TesselSettings::showMic() const {
  return mic.value_or(true);
}
void TesselSettings::setShowMic(bool on) {
  mic = on;
}
// From here to underlineComposing() an absent field reads as off.
bool TesselSettings::twoHandsWhenOpen() const {
  return twoHands.value_or(false);
}
void TesselSettings::setTwoHandsWhenOpen(bool on) {
  twoHands = on;
}
bool TesselSettings::twoHandsSyncModes() const {
  return twoHandsSync.value_or(false);
}
void TesselSettings::setTwoHandsSyncModes(bool on) {
  twoHandsSync = on;
}
bool TesselSettings::nextKeyReach() const {
  return nextReachOn.value_or(false);
}
void TesselSettings::setNextKeyReach(bool on) {
  nextReachOn = on;
}
bool TesselSettings::showsReachOverlay() const {
  return reachOverlay.value_or(false);
}
void TesselSettings::setShowsReachOverlay(bool on) {
  reachOverlay = on;
}
bool TesselSettings::halfWidthKanaSpace() const {
  return kanaSpace.value_or(false);
}
void TesselSettings::setHalfWidthKanaSpace(bool on) {
  kanaSpace = on;
}
bool TesselSettings::underlineComposing() const {
  return markedText.value_or(false);
}
void TesselSettings::setUnderlineComposing(bool on) {
  markedText = on;
}

// Resolves an absent side to right. switchPosition() relies on this to save a definite side.
PanelSide TesselSettings::side() const {
  return panelSide.value_or(PanelSide::right);
}
void TesselSettings::setSide(PanelSide value) {
  panelSide = value;
}
TwoHandsQwerty TesselSettings::twoHandsQwertyLayout() const {
  return twoHandsQwerty.value_or(TwoHandsQwerty::each);
}
void TesselSettings::setTwoHandsQwertyLayout(TwoHandsQwerty value) {
  twoHandsQwerty = value;
}
VoiceLanguage TesselSettings::voiceLanguage() const {
  return voiceLang.value_or(VoiceLanguage::follow);
}
void TesselSettings::setVoiceLanguage(VoiceLanguage value) {
  voiceLang = value;
}
VoiceModel TesselSettings::voiceModel() const {
  return voiceModelRaw.value_or(VoiceModel::standard);
}
void TesselSettings::setVoiceModel(VoiceModel value) {
  voiceModelRaw = value;
}

bool TesselSettings::swapOnAnySwipe() const {
  return true;
}
// Still records the choice so that it is saved, though swapOnAnySwipe() answers true without
// reading it.
void TesselSettings::setSwapOnAnySwipe(bool on) {
  swipeAnyWay = on;
}

// Each posture has its own optional, and an absent one reads as false whatever the other holds.
bool TesselSettings::fullWidth(bool open) const {
  return (open ? fullWidthOpen : fullWidthClosed).value_or(false);
}
// The conditional yields the chosen member itself, not a copy, so the assignment lands in the
// record and the other posture stays as it was.
void TesselSettings::setFullWidth(bool value, bool open) {
  (open ? fullWidthOpen : fullWidthClosed) = value;
}

// Without landscape sizes the upright ones serve both orientations.
KeyMetrics TesselSettings::metricsFor(bool landscape) const {
  return landscape && landscapeMetrics ? *landscapeMetrics : metrics;
}

// Looks up the measured density under the profile's key, such as 402x874@3, and falls back to the
// reference density for a display that has not been measured.
double TesselSettings::pointsPerMMFor(const DisplayProfile& profile) const {
  const auto found = pointsPerMM.find(profile.key());
  return found == pointsPerMM.end() ? PhysicalScale::referencePointsPerMM : found->second;
}

// True while pointsPerMMFor() would have to use its fallback for this display.
bool TesselSettings::isProvisional(const DisplayProfile& profile) const {
  return !pointsPerMM.contains(profile.key());
}

// Scales the sizes by measured over reference density, which keeps their physical size. At twice
// the reference a 56 point key becomes 112; an unmeasured display gets a factor of exactly 1.
KeyMetrics TesselSettings::displayMetrics(const DisplayProfile& profile, bool landscape) const {
  return metricsFor(landscape).scaled(pointsPerMMFor(profile) /
                                      PhysicalScale::referencePointsPerMM);
}

// Limits the value on reading and leaves the stored one alone. With the range 0.8 to 1.3, a stored
// 0.5 gives 0.8, 2.0 gives 1.3, and an absent value gives 1.0.
double TesselSettings::resolvedLabelScale() const {
  const auto [lowest, highest] = labelScaleRange;
  return std::min(std::max(labelScale.value_or(1.0), lowest), highest);
}

// Exchanges the current side and margin with those kept for the other posture. Returns false and
// changes nothing if the record is already in that posture; an absent positionIsOpen counts as
// closed.
bool TesselSettings::switchPosition(bool open) {
  if (positionIsOpen.value_or(false) == open) {
    return false;
  }
  // Taken before the fields are overwritten, otherwise the placement being left would be lost.
  const Position current{side(), rightMargin};
  // On the first switch nothing is saved for the other posture, so the current placement carries
  // over and then also becomes the saved one.
  if (otherPosition) {
    panelSide = otherPosition->side;
    rightMargin = otherPosition->margin;
  }
  otherPosition = current;
  positionIsOpen = open;
  return true;
}

// A stored `keys` in sideContent or leftSide counts as not set here: the column beside the
// one-hand keys never shows keys.
LeftSide TesselSettings::keySideContent() const {
  if (sideContent && *sideContent != LeftSide::keys) {
    return *sideContent;
  }
  // Consulted only when sideContent gave no answer: sideContent keys with leftSide clips yields
  // clips.
  if (leftSide && *leftSide != LeftSide::keys) {
    return *leftSide;
  }
  // Outranks spareEmoji, so true here gives emoji even if spareEmoji is false. An absent value
  // does not compare equal to true.
  if (twoHandsEmoji == true) {
    return LeftSide::emoji;
  }
  return spareEmoji.value_or(true) ? LeftSide::emoji : LeftSide::none;
}

void TesselSettings::setKeySideContent(LeftSide value) {
  // Keys is turned into none because keySideContent() skips a stored keys and would fall through
  // to an older choice in leftSide.
  sideContent = value == LeftSide::keys ? LeftSide::none : value;
  spareEmoji = value == LeftSide::emoji;
}

// Decides in order: openLeftKeys, then the older fields, then keySideContent(). A result of none
// becomes keys, so the left half is not left empty.
LeftSide TesselSettings::twoHandsLeftSide() const {
  if (openLeftKeys == true) {
    return LeftSide::keys;
  }
  // Records from before openLeftKeys: keys unless the older fields chose something else.
  if (!openLeftKeys) {
    if (leftSide == LeftSide::keys || (!leftSide && twoHandsEmoji != true)) {
      return LeftSide::keys;
    }
  }
  // Reached when openLeftKeys is false or the older fields chose something other than keys.
  const LeftSide content = keySideContent();
  return content == LeftSide::none ? LeftSide::keys : content;
}

void TesselSettings::setTwoHandsLeftSide(LeftSide value) {
  // Leaves sideContent alone, so setTwoHandsLeftKeys(false) can later bring the earlier content
  // back.
  if (value == LeftSide::keys) {
    openLeftKeys = true;
    twoHandsEmoji = false;
    return;
  }
  // Must be written before keySideContent() is called below, which reads it first.
  sideContent = value;
  spareEmoji = value == LeftSide::emoji;
  openLeftKeys = false;
  // Kept in step for keyboards that still read the older field.
  twoHandsEmoji = keySideContent() == LeftSide::emoji;
}

// Reports the stored choice and does not turn none into keys. With leftSide none this is false,
// while twoHandsLeftSide() returns keys.
bool TesselSettings::twoHandsLeftKeys() const {
  if (openLeftKeys) {
    return *openLeftKeys;
  }
  if (leftSide) {
    return *leftSide == LeftSide::keys;
  }
  return !twoHandsEmoji.value_or(false);
}

void TesselSettings::setTwoHandsLeftKeys(bool value) {
  openLeftKeys = value;
  // Turning keys off derives the older flag from the content that will show: clips gives false, a
  // record with no side fields gives true.
  twoHandsEmoji = value ? false : keySideContent() == LeftSide::emoji;
}

// True for clips, numbers or candidates too, not just emoji.
bool TesselSettings::twoHandsLeftEmoji() const {
  return twoHandsLeftSide() != LeftSide::keys;
}

void TesselSettings::setTwoHandsLeftEmoji(bool value) {
  if (value) {
    sideContent = LeftSide::emoji;
    spareEmoji = true;
    openLeftKeys = false;
    // sideContent was set to emoji just above, so this comes out true.
    twoHandsEmoji = keySideContent() == LeftSide::emoji;
  } else {
    openLeftKeys = true;
    twoHandsEmoji = false;
  }
}

} // namespace tessel
