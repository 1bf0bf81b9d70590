#pragma once
// The one record of user settings that the phone keyboard and its host app share, stored as one
// JSON object (SettingsStore). Most switches are optional: an absent switch reads as its default
// through the derived members below, and a stored value overrides it. Several older fields are
// kept beside their newer forms so that records written by older keyboards keep their meaning.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "TesselCore/base/JsonFields.h"
#include "TesselCore/base/Moment.h"
#include "TesselCore/geometry/BarItem.h"
#include "TesselCore/geometry/BuilderPosture.h"
#include "TesselCore/geometry/DisplayProfile.h"
#include "TesselCore/geometry/IPhoneSizeFit.h"
#include "TesselCore/geometry/KeyMetrics.h"
#include "TesselCore/geometry/LeftSide.h"
#include "TesselCore/geometry/PanelPosition.h"
#include "TesselCore/geometry/PanelSide.h"
#include "TesselCore/geometry/PostureLayout.h"
#include "TesselCore/geometry/Preset.h"
#include "TesselCore/geometry/TwoHandsQwerty.h"
#include "TesselCore/look/GalleryDesign.h"
#include "TesselCore/look/GalleryState.h"
#include "TesselCore/look/KeyLook.h"
#include "TesselCore/look/KeyTheme.h"
#include "TesselCore/look/TypingFeel.h"
#include "TesselCore/voice/VoiceLanguage.h"
#include "TesselCore/voice/VoiceModel.h"

namespace tessel {

struct TesselSettings {
  // The side and margin of the panel kept for the other posture.
  using Position = PanelPosition;

  // The format version that migrate() brings every record to.
  static constexpr std::int64_t currentVersion = 8;
  // The key height the keyboard is drawn for; published for the host keyboard.
  static constexpr double nativeKeyHeight = 49.0;
  // The closed range (lowest, highest) that resolvedLabelScale() keeps to.
  static constexpr std::pair<double, double> labelScaleRange{0.8, 1.3};
  // Key sizes of a new record, portrait and landscape.
  static constexpr KeyMetrics standardMetrics{56, 72, 49, 6};
  static constexpr KeyMetrics standardLandscapeMetrics{56, 72, 46, 6};

  // --- Stored fields, in the order of the stored record (see jsonFields below). Lengths in
  // points, times in seconds.

  std::int64_t version = currentVersion;
  Moment savedAt = Moment::fromUnixTime(0); // stamped by the store on every save
  Preset preset = Preset::iphone18pro;
  KeyMetrics metrics = standardMetrics;                                  // portrait key sizes
  std::optional<KeyMetrics> landscapeMetrics = standardLandscapeMetrics; // absent: use metrics
  std::optional<PanelSide> panelSide;                                    // see side()
  std::optional<bool> neuralEngine;                                      // see useNeuralEngine()
  std::optional<bool> twoHands;                                          // see twoHandsWhenOpen()
  std::optional<bool> twoHandsSync;                                      // see twoHandsSyncModes()
  std::optional<bool> twoHandsEmoji;            // older form of the two-hands emoji column
  std::optional<LeftSide> leftSide;             // older form of sideContent
  std::optional<LeftSide> sideContent;          // see keySideContent()
  std::optional<bool> openLeftKeys;             // keys in the left column, open and two hands
  std::optional<TwoHandsQwerty> twoHandsQwerty; // see twoHandsQwertyLayout()
  std::optional<bool> spareEmoji;               // emoji in the spare column
  std::optional<bool> alnum;                    // see alnumCandidates()
  std::optional<bool> romaji;                   // see romajiInput()
  std::optional<bool> reportEntry;              // see showsReportEntry()
  std::optional<bool> splitButton;              // see showsSplitButton()
  std::optional<bool> nextReachOn;              // see nextKeyReach()
  std::optional<bool> reachOverlay;             // see showsReachOverlay()
  std::optional<bool> swipeAnyWay;              // written by setSwapOnAnySwipe()
  std::optional<bool> kanaSpace;                // see halfWidthKanaSpace()
  std::optional<bool> mic;                      // see showMic()
  std::optional<VoiceLanguage> voiceLang;       // see voiceLanguage()
  std::optional<VoiceModel> voiceModelRaw;      // see voiceModel()
  std::optional<bool> clipHistory;              // see clipboardHistory()
  std::optional<bool> markedText;               // see underlineComposing()
  double rightMargin = 4;                       // from the panel's side edge, current posture
  std::optional<bool> positionIsOpen;           // panelSide and rightMargin are the open posture's
  std::optional<Position> otherPosition;        // side and margin kept for the other posture
  std::optional<bool> fullWidthClosed;
  std::optional<bool> fullWidthOpen;
  std::optional<IPhoneSizeFit::Backup> iPhoneSizeBackup; // values before a size preset
  std::optional<PostureLayouts> postureLayouts;          // keyed by BuilderPosture raw names
  std::optional<PanelSide> twoHandsSide;                 // panel side in two-hands mode
  std::optional<std::vector<BarItem>> barItems;          // buttons of the auxiliary bar
  double bottomMargin = 4;
  double auxHeight = 44; // height of the auxiliary bar
  bool respectSafeArea = true;
  double flickThreshold = 24;
  double flickSensitivity = 1;
  double cursorPointsPerChar = 10; // drag distance per character of cursor movement
  double cursorAcceleration = 1;
  double longPressDuration = 0.3;
  bool haptics = true;
  std::optional<TypingFeel> feel;
  std::optional<KeyLook> look;
  std::optional<KeyTheme> theme;
  std::optional<GalleryState> gallery;
  std::optional<std::vector<GalleryDesign>> myDesigns;
  bool showPaste = true;
  std::optional<double> labelScale; // see resolvedLabelScale()
  bool showMetrics = false;
  std::map<std::string, double> pointsPerMM; // calibration, keyed by DisplayProfile::key()

  // The shared default record, equal to TesselSettings{}; built once, returned as a copy.
  static TesselSettings defaults();

  // --- Migration and presets.

  // Brings a decoded record of an older version up to currentVersion, step by step; a record of
  // currentVersion or later is left exactly as it is, version included.
  void migrate();
  // Moves the stored themes and looks onto palette looks (KeyTheme::movedToPalette): the
  // record's own, both gallery snapshots', and every saved design's in order. Touches no other
  // field, version included; migrate() calls it for records of version 7 and below.
  void moveToPalette();
  // Writes the preset's layout values, then the preset; for custom only the preset.
  void apply(Preset choice);
  // A new record with the preset applied.
  static TesselSettings forPreset(Preset choice);
  // Puts the panel back to the standard size and place: the iphone18pro layout, the right side
  // (stored), and no position kept for the other posture.
  void resetPlacement();
  // Runs the body on the record; when it changed the layout (key sizes, margins, flick
  // threshold) but not the preset, the preset becomes custom.
  void edit(const std::function<void(TesselSettings&)>& body);
  // Stores the key sizes for one orientation; the preset is left alone.
  void setMetrics(const KeyMetrics& newMetrics, bool landscape);

  // --- Key look and key theme (SettingsLook.cpp).

  // There is no change in place: callers read, change their copy and write it back, and every
  // write applies the rules below.

  // The stored look, or the standard look when none is stored.
  KeyLook keyLook() const;
  // Stores the look, absent when it is the standard look. A stored theme first drops its
  // overrides of the colours that differ between keyLook() and the new look.
  void setKeyLook(const KeyLook& newLook);
  // The theme to draw: the default palette look when none is stored, absent when a plain
  // standard theme is stored (usesStandardLook), else the stored theme.
  std::optional<KeyTheme> keyTheme() const;
  // Stores the theme; absent stores a plain standard theme, which reads back as absent.
  void setKeyTheme(const std::optional<KeyTheme>& newTheme);
  // Whether the stored theme is present and plain standard.
  bool usesStandardLook() const;

  // --- Design gallery (SettingsGallery.cpp): applying designs, taking the last one back, and
  // the user's saved designs. A run of applications lays every design over the settings as they
  // were before the first of them, until a posture layout changes in between.

  // The most saved designs kept.
  static constexpr std::int64_t myDesignLimit = 20;

  // The id of the design last applied; absent without gallery state and after an undo.
  std::optional<std::string> appliedDesignID() const;
  // Whether the last application can be taken back.
  bool canUndoDesign() const;
  // Puts the design's look, theme and layout in force over the run's base (or over the settings
  // as they are when the posture layouts changed since the last application) and keeps what is
  // needed to take it back. "simple.standard" resets the look and the theme.
  void applyDesign(const GalleryDesign& design);
  // Restores the look, theme and posture layouts from before the last application; false, with
  // nothing changed, when there is nothing to take back.
  bool undoDesign();
  // Saves the design, as one of the user's own, at the front of myDesigns in place of any saved
  // design with its id, keeping at most myDesignLimit.
  void addMyDesign(const GalleryDesign& design);
  // Removes the saved designs with that id; myDesigns is absent rather than empty.
  void removeMyDesign(std::string_view id);

  // --- Typing feel (SettingsFeel.cpp).

  // The stored feel, or the standard feel; with haptics off its strength reads off and its
  // haptic percent absent, so a change written back through setTypingFeel stores them so.
  TypingFeel typingFeel() const;
  // Stores the feel and turns haptics on exactly when its haptic percent (or the strength's)
  // is above 0.
  void setTypingFeel(const TypingFeel& newFeel);
  // Stores the standard feel, turns haptics on and restores the default flick sensitivity,
  // long-press duration and cursor speed.
  void resetTypingFeel();

  // --- Derived values: effective switches (absent reads as the default named).

  bool useNeuralEngine() const; // default true
  void setUseNeuralEngine(bool on);
  bool romajiInput() const; // default true
  void setRomajiInput(bool on);
  bool alnumCandidates() const; // default true
  void setAlnumCandidates(bool on);
  bool showsReportEntry() const; // default true
  void setShowsReportEntry(bool on);
  bool showsSplitButton() const; // default true
  void setShowsSplitButton(bool on);
  bool clipboardHistory() const; // default true
  void setClipboardHistory(bool on);
  bool showMic() const; // default true
  void setShowMic(bool on);
  bool twoHandsWhenOpen() const; // default false
  void setTwoHandsWhenOpen(bool on);
  bool twoHandsSyncModes() const; // default false
  void setTwoHandsSyncModes(bool on);
  bool nextKeyReach() const; // default false
  void setNextKeyReach(bool on);
  bool showsReachOverlay() const; // default false
  void setShowsReachOverlay(bool on);
  bool halfWidthKanaSpace() const; // default false
  void setHalfWidthKanaSpace(bool on);
  bool underlineComposing() const; // default false
  void setUnderlineComposing(bool on);

  PanelSide side() const; // default right
  void setSide(PanelSide value);
  TwoHandsQwerty twoHandsQwertyLayout() const; // default each
  void setTwoHandsQwertyLayout(TwoHandsQwerty value);
  VoiceLanguage voiceLanguage() const; // default follow
  void setVoiceLanguage(VoiceLanguage value);
  VoiceModel voiceModel() const; // default standard
  void setVoiceModel(VoiceModel value);

  // Always true, whatever swipeAnyWay holds; the setter still stores its value there.
  bool swapOnAnySwipe() const;
  void setSwapOnAnySwipe(bool on);

  // Whether the panel spans the full width in the open or the closed posture (absent: false).
  bool fullWidth(bool open) const;
  void setFullWidth(bool value, bool open);

  // --- Derived values: key sizes and calibration.

  // landscapeMetrics in landscape when present, else metrics.
  KeyMetrics metricsFor(bool landscape) const;
  // The screen's calibrated points per millimetre; the reference value when it has none.
  double pointsPerMMFor(const DisplayProfile& profile) const;
  // True when the screen has no calibration yet.
  bool isProvisional(const DisplayProfile& profile) const;
  // metricsFor(landscape) scaled so that keys keep their physical size on this screen; exactly
  // metricsFor(landscape) for a screen without calibration.
  KeyMetrics displayMetrics(const DisplayProfile& profile, bool landscape) const;
  // labelScale (absent: 1) held to labelScaleRange.
  double resolvedLabelScale() const;

  // Makes the stored side and margin those of the given posture (open or closed), swapping them
  // with otherPosition; false, with nothing changed, when they already belong to it.
  bool switchPosition(bool open);

  // --- Side-content rules: what the column beside the keys shows, from the newer fields
  // (sideContent, openLeftKeys) and the older ones (leftSide, twoHandsEmoji, spareEmoji).

  // The content beside the one-hand keys; never keys.
  LeftSide keySideContent() const;
  void setKeySideContent(LeftSide value);
  // The content of the left column in the open, two-hands posture.
  LeftSide twoHandsLeftSide() const;
  void setTwoHandsLeftSide(LeftSide value);
  // Whether that left column shows keys.
  bool twoHandsLeftKeys() const;
  void setTwoHandsLeftKeys(bool value);
  // Whether that left column shows something other than keys.
  bool twoHandsLeftEmoji() const;
  void setTwoHandsLeftEmoji(bool value);

  // --- Phone-size fit (SettingsIPhoneSize.cpp).

  // True when a calibration key's short side (its text before the first "x", a decimal
  // integer) is at least IPhoneSizeFit::innerShortSide.
  bool innerCalibrated() const;
  // Whether the fit's values are in force.
  bool isIPhoneSize() const;
  // False without a backup, else isIPhoneSize().
  bool iPhoneSizeSelected() const;
  // Restores the backup when the fit is selected, else saves a backup and applies the fit.
  void toggleIPhoneSize();

  // --- Posture layouts (SettingsPosture.cpp): overrides per posture of the foldable phone.

  // The layout stored for the posture; an empty one when none is stored.
  PostureLayout postureLayout(BuilderPosture posture) const;
  // Stores the layout for the posture, or removes the entry when the layout is empty; the
  // dictionary is absent rather than empty.
  void setPostureLayout(const PostureLayout& layout, BuilderPosture posture);
  // The settings as they apply in the posture: its layout's overrides written over a copy.
  TesselSettings effective(BuilderPosture posture) const;
  // The posture's size overrides (scales and full width) baked into the common size settings
  // and removed from its layout; every other field as in this record.
  TesselSettings flattenedSize(BuilderPosture posture) const;
  // Called on the settings before a resize in the posture with the settings after it: the
  // edited settings with the common size restored and the size change stored as the posture's
  // override, the scales rounded to four places.
  TesselSettings sizeSaved(const TesselSettings& edited, BuilderPosture posture,
                           bool landscape) const;
  // The posture's layout with every choice the keyboard would make written out.
  PostureLayout resolvedLayout(BuilderPosture posture) const;

  bool operator==(const TesselSettings&) const = default;
};

// JSON: every present field under its member's name; absent optionals left out. Reading
// requires the 17 fields that are not optional, fails on any present member of the wrong type or
// any sub-record that fails, ignores unknown members, and reads LeftSide and TwoHandsQwerty
// forgivingly.
template <>
inline constexpr auto jsonFields<TesselSettings> = std::tuple{
    field("version", &TesselSettings::version),
    field("savedAt", &TesselSettings::savedAt),
    field("preset", &TesselSettings::preset),
    field("metrics", &TesselSettings::metrics),
    field("landscapeMetrics", &TesselSettings::landscapeMetrics),
    field("panelSide", &TesselSettings::panelSide),
    field("neuralEngine", &TesselSettings::neuralEngine),
    field("twoHands", &TesselSettings::twoHands),
    field("twoHandsSync", &TesselSettings::twoHandsSync),
    field("twoHandsEmoji", &TesselSettings::twoHandsEmoji),
    field("leftSide", &TesselSettings::leftSide),
    field("sideContent", &TesselSettings::sideContent),
    field("openLeftKeys", &TesselSettings::openLeftKeys),
    field("twoHandsQwerty", &TesselSettings::twoHandsQwerty),
    field("spareEmoji", &TesselSettings::spareEmoji),
    field("alnum", &TesselSettings::alnum),
    field("romaji", &TesselSettings::romaji),
    field("reportEntry", &TesselSettings::reportEntry),
    field("splitButton", &TesselSettings::splitButton),
    field("nextReachOn", &TesselSettings::nextReachOn),
    field("reachOverlay", &TesselSettings::reachOverlay),
    field("swipeAnyWay", &TesselSettings::swipeAnyWay),
    field("kanaSpace", &TesselSettings::kanaSpace),
    field("mic", &TesselSettings::mic),
    field("voiceLang", &TesselSettings::voiceLang),
    field("voiceModelRaw", &TesselSettings::voiceModelRaw),
    field("clipHistory", &TesselSettings::clipHistory),
    field("markedText", &TesselSettings::markedText),
    field("rightMargin", &TesselSettings::rightMargin),
    field("positionIsOpen", &TesselSettings::positionIsOpen),
    field("otherPosition", &TesselSettings::otherPosition),
    field("fullWidthClosed", &TesselSettings::fullWidthClosed),
    field("fullWidthOpen", &TesselSettings::fullWidthOpen),
    field("iPhoneSizeBackup", &TesselSettings::iPhoneSizeBackup),
    field("postureLayouts", &TesselSettings::postureLayouts),
    field("twoHandsSide", &TesselSettings::twoHandsSide),
    field("barItems", &TesselSettings::barItems),
    field("bottomMargin", &TesselSettings::bottomMargin),
    field("auxHeight", &TesselSettings::auxHeight),
    field("respectSafeArea", &TesselSettings::respectSafeArea),
    field("flickThreshold", &TesselSettings::flickThreshold),
    field("flickSensitivity", &TesselSettings::flickSensitivity),
    field("cursorPointsPerChar", &TesselSettings::cursorPointsPerChar),
    field("cursorAcceleration", &TesselSettings::cursorAcceleration),
    field("longPressDuration", &TesselSettings::longPressDuration),
    field("haptics", &TesselSettings::haptics),
    field("feel", &TesselSettings::feel),
    field("look", &TesselSettings::look),
    field("theme", &TesselSettings::theme),
    field("gallery", &TesselSettings::gallery),
    field("myDesigns", &TesselSettings::myDesigns),
    field("showPaste", &TesselSettings::showPaste),
    field("labelScale", &TesselSettings::labelScale),
    field("showMetrics", &TesselSettings::showMetrics),
    field("pointsPerMM", &TesselSettings::pointsPerMM),
};

} // namespace tessel
