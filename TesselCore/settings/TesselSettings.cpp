#include "TesselCore/settings/TesselSettings.h"

namespace tessel {
namespace {

constexpr std::string_view versionMember = "version";
constexpr std::string_view savedAtMember = "savedAt";
constexpr std::string_view presetMember = "preset";
constexpr std::string_view metricsMember = "metrics";
constexpr std::string_view landscapeMetricsMember = "landscapeMetrics";
constexpr std::string_view panelSideMember = "panelSide";
constexpr std::string_view zenzaiMember = "zenzai";
constexpr std::string_view twoHandsMember = "twoHands";
constexpr std::string_view twoHandsSyncMember = "twoHandsSync";
constexpr std::string_view twoHandsEmojiMember = "twoHandsEmoji";
constexpr std::string_view leftSideMember = "leftSide";
constexpr std::string_view sideContentMember = "sideContent";
constexpr std::string_view openLeftKeysMember = "openLeftKeys";
constexpr std::string_view twoHandsQwertyMember = "twoHandsQwerty";
constexpr std::string_view spareEmojiMember = "spareEmoji";
constexpr std::string_view alnumMember = "alnum";
constexpr std::string_view romajiMember = "romaji";
constexpr std::string_view reportEntryMember = "reportEntry";
constexpr std::string_view splitButtonMember = "splitButton";
constexpr std::string_view nextReachOnMember = "nextReachOn";
constexpr std::string_view reachOverlayMember = "reachOverlay";
constexpr std::string_view swipeAnyWayMember = "swipeAnyWay";
constexpr std::string_view kanaSpaceMember = "kanaSpace";
constexpr std::string_view micMember = "mic";
constexpr std::string_view voiceLangMember = "voiceLang";
constexpr std::string_view voiceModelRawMember = "voiceModelRaw";
constexpr std::string_view clipHistoryMember = "clipHistory";
constexpr std::string_view markedTextMember = "markedText";
constexpr std::string_view rightMarginMember = "rightMargin";
constexpr std::string_view positionIsOpenMember = "positionIsOpen";
constexpr std::string_view otherPositionMember = "otherPosition";
constexpr std::string_view fullWidthClosedMember = "fullWidthClosed";
constexpr std::string_view fullWidthOpenMember = "fullWidthOpen";
constexpr std::string_view iPhoneSizeBackupMember = "iPhoneSizeBackup";
constexpr std::string_view postureLayoutsMember = "postureLayouts";
constexpr std::string_view twoHandsSideMember = "twoHandsSide";
constexpr std::string_view barItemsMember = "barItems";
constexpr std::string_view bottomMarginMember = "bottomMargin";
constexpr std::string_view auxHeightMember = "auxHeight";
constexpr std::string_view respectSafeAreaMember = "respectSafeArea";
constexpr std::string_view flickThresholdMember = "flickThreshold";
constexpr std::string_view flickSensitivityMember = "flickSensitivity";
constexpr std::string_view cursorPointsPerCharMember = "cursorPointsPerChar";
constexpr std::string_view cursorAccelerationMember = "cursorAcceleration";
constexpr std::string_view longPressDurationMember = "longPressDuration";
constexpr std::string_view hapticsMember = "haptics";
constexpr std::string_view feelMember = "feel";
constexpr std::string_view lookMember = "look";
constexpr std::string_view themeMember = "theme";
constexpr std::string_view galleryMember = "gallery";
constexpr std::string_view myDesignsMember = "myDesigns";
constexpr std::string_view showPasteMember = "showPaste";
constexpr std::string_view labelScaleMember = "labelScale";
constexpr std::string_view showMetricsMember = "showMetrics";
constexpr std::string_view pointsPerMMMember = "pointsPerMM";

} // namespace

TesselSettings TesselSettings::defaults() {
  static const TesselSettings record;
  return record;
}

std::optional<TesselSettings> TesselSettings::fromJson(const Json& json) {
  JsonReader reader(json);
  TesselSettings settings{
      .version = reader.required<std::int64_t>(versionMember),
      .savedAt = reader.required<Moment>(savedAtMember),
      .preset = reader.required<Preset>(presetMember),
      .metrics = reader.required<KeyMetrics>(metricsMember),
      .landscapeMetrics = reader.optional<KeyMetrics>(landscapeMetricsMember),
      .panelSide = reader.optional<PanelSide>(panelSideMember),
      .zenzai = reader.optional<bool>(zenzaiMember),
      .twoHands = reader.optional<bool>(twoHandsMember),
      .twoHandsSync = reader.optional<bool>(twoHandsSyncMember),
      .twoHandsEmoji = reader.optional<bool>(twoHandsEmojiMember),
      .leftSide = reader.optional<LeftSide>(leftSideMember),
      .sideContent = reader.optional<LeftSide>(sideContentMember),
      .openLeftKeys = reader.optional<bool>(openLeftKeysMember),
      .twoHandsQwerty = reader.optional<TwoHandsQwerty>(twoHandsQwertyMember),
      .spareEmoji = reader.optional<bool>(spareEmojiMember),
      .alnum = reader.optional<bool>(alnumMember),
      .romaji = reader.optional<bool>(romajiMember),
      .reportEntry = reader.optional<bool>(reportEntryMember),
      .splitButton = reader.optional<bool>(splitButtonMember),
      .nextReachOn = reader.optional<bool>(nextReachOnMember),
      .reachOverlay = reader.optional<bool>(reachOverlayMember),
      .swipeAnyWay = reader.optional<bool>(swipeAnyWayMember),
      .kanaSpace = reader.optional<bool>(kanaSpaceMember),
      .mic = reader.optional<bool>(micMember),
      .voiceLang = reader.optional<VoiceLanguage>(voiceLangMember),
      .voiceModelRaw = reader.optional<VoiceModel>(voiceModelRawMember),
      .clipHistory = reader.optional<bool>(clipHistoryMember),
      .markedText = reader.optional<bool>(markedTextMember),
      .rightMargin = reader.required<double>(rightMarginMember),
      .positionIsOpen = reader.optional<bool>(positionIsOpenMember),
      .otherPosition = reader.optional<Position>(otherPositionMember),
      .fullWidthClosed = reader.optional<bool>(fullWidthClosedMember),
      .fullWidthOpen = reader.optional<bool>(fullWidthOpenMember),
      .iPhoneSizeBackup = reader.optional<IPhoneSizeFit::Backup>(iPhoneSizeBackupMember),
      .postureLayouts = reader.optional<PostureLayouts>(postureLayoutsMember),
      .twoHandsSide = reader.optional<PanelSide>(twoHandsSideMember),
      .barItems = reader.optional<std::vector<BarItem>>(barItemsMember),
      .bottomMargin = reader.required<double>(bottomMarginMember),
      .auxHeight = reader.required<double>(auxHeightMember),
      .respectSafeArea = reader.required<bool>(respectSafeAreaMember),
      .flickThreshold = reader.required<double>(flickThresholdMember),
      .flickSensitivity = reader.required<double>(flickSensitivityMember),
      .cursorPointsPerChar = reader.required<double>(cursorPointsPerCharMember),
      .cursorAcceleration = reader.required<double>(cursorAccelerationMember),
      .longPressDuration = reader.required<double>(longPressDurationMember),
      .haptics = reader.required<bool>(hapticsMember),
      .feel = reader.optional<TypingFeel>(feelMember),
      .look = reader.optional<KeyLook>(lookMember),
      .theme = reader.optional<KeyTheme>(themeMember),
      .gallery = reader.optional<GalleryState>(galleryMember),
      .myDesigns = reader.optional<std::vector<GalleryDesign>>(myDesignsMember),
      .showPaste = reader.required<bool>(showPasteMember),
      .labelScale = reader.optional<double>(labelScaleMember),
      .showMetrics = reader.required<bool>(showMetricsMember),
      .pointsPerMM = reader.required<std::map<std::string, double>>(pointsPerMMMember),
  };
  return reader.ok() ? std::optional(std::move(settings)) : std::nullopt;
}

Json TesselSettings::toJson() const {
  Json json = Json::object();
  writeMember(json, versionMember, version);
  writeMember(json, savedAtMember, savedAt);
  writeMember(json, presetMember, preset);
  writeMember(json, metricsMember, metrics);
  writeOptional(json, landscapeMetricsMember, landscapeMetrics);
  writeOptional(json, panelSideMember, panelSide);
  writeOptional(json, zenzaiMember, zenzai);
  writeOptional(json, twoHandsMember, twoHands);
  writeOptional(json, twoHandsSyncMember, twoHandsSync);
  writeOptional(json, twoHandsEmojiMember, twoHandsEmoji);
  writeOptional(json, leftSideMember, leftSide);
  writeOptional(json, sideContentMember, sideContent);
  writeOptional(json, openLeftKeysMember, openLeftKeys);
  writeOptional(json, twoHandsQwertyMember, twoHandsQwerty);
  writeOptional(json, spareEmojiMember, spareEmoji);
  writeOptional(json, alnumMember, alnum);
  writeOptional(json, romajiMember, romaji);
  writeOptional(json, reportEntryMember, reportEntry);
  writeOptional(json, splitButtonMember, splitButton);
  writeOptional(json, nextReachOnMember, nextReachOn);
  writeOptional(json, reachOverlayMember, reachOverlay);
  writeOptional(json, swipeAnyWayMember, swipeAnyWay);
  writeOptional(json, kanaSpaceMember, kanaSpace);
  writeOptional(json, micMember, mic);
  writeOptional(json, voiceLangMember, voiceLang);
  writeOptional(json, voiceModelRawMember, voiceModelRaw);
  writeOptional(json, clipHistoryMember, clipHistory);
  writeOptional(json, markedTextMember, markedText);
  writeMember(json, rightMarginMember, rightMargin);
  writeOptional(json, positionIsOpenMember, positionIsOpen);
  writeOptional(json, otherPositionMember, otherPosition);
  writeOptional(json, fullWidthClosedMember, fullWidthClosed);
  writeOptional(json, fullWidthOpenMember, fullWidthOpen);
  writeOptional(json, iPhoneSizeBackupMember, iPhoneSizeBackup);
  writeOptional(json, postureLayoutsMember, postureLayouts);
  writeOptional(json, twoHandsSideMember, twoHandsSide);
  writeOptional(json, barItemsMember, barItems);
  writeMember(json, bottomMarginMember, bottomMargin);
  writeMember(json, auxHeightMember, auxHeight);
  writeMember(json, respectSafeAreaMember, respectSafeArea);
  writeMember(json, flickThresholdMember, flickThreshold);
  writeMember(json, flickSensitivityMember, flickSensitivity);
  writeMember(json, cursorPointsPerCharMember, cursorPointsPerChar);
  writeMember(json, cursorAccelerationMember, cursorAcceleration);
  writeMember(json, longPressDurationMember, longPressDuration);
  writeMember(json, hapticsMember, haptics);
  writeOptional(json, feelMember, feel);
  writeOptional(json, lookMember, look);
  writeOptional(json, themeMember, theme);
  writeOptional(json, galleryMember, gallery);
  writeOptional(json, myDesignsMember, myDesigns);
  writeMember(json, showPasteMember, showPaste);
  writeOptional(json, labelScaleMember, labelScale);
  writeMember(json, showMetricsMember, showMetrics);
  writeMember(json, pointsPerMMMember, pointsPerMM);
  return json;
}

} // namespace tessel
