/*
 * Builds one fixed TesselSettings value with its optional members filled, many of them with the
 * opposite of what the getters return for an absent field, so that a member lost or swapped on the
 * way through JSON shows up as a difference. Neighbouring members of the same type mostly get
 * different values for the same reason. Records_test.cpp spells out the JSON of the whole value
 * and of several sub-records taken out of it, so a value changed here has to change in those
 * strings too.
 */
#pragma once
// A settings record with every optional field and every sub-record present, for the round-trip
// tests, the fuzz seeds and the benchmark.

#include "TesselCore/settings/TesselSettings.h"

namespace tessel::test {

// Being inline lets several test sources include this header without a duplicate definition at
// link time. Each call builds a new object, so a caller can alter its copy without affecting other
// tests.
inline TesselSettings fullSettings() {
  TesselSettings settings;
  settings.version = 8;
  // The .25 has an exact binary form, so the expected text is exact, yet it still fails if the
  // fraction is dropped.
  settings.savedAt = Moment{798765432.25};
  settings.preset = Preset::custom;
  settings.metrics = {54.5, 70, 48, 5.5};
  // Differs from metrics in all four sizes, so writing one under the other's key cannot go
  // unnoticed.
  settings.landscapeMetrics = KeyMetrics{50, 66, 44, 5};
  settings.panelSide = PanelSide::left;
  settings.neuralEngine = false;
  settings.twoHands = true;
  settings.twoHandsSync = true;
  settings.twoHandsEmoji = false;
  settings.leftSide = LeftSide::clips;
  // Differs from leftSide, which has the same type and which keySideContent() consults only after
  // this one.
  settings.sideContent = LeftSide::candidates;
  settings.openLeftKeys = false;
  settings.twoHandsQwerty = TwoHandsQwerty::wide;
  settings.spareEmoji = true;
  settings.alnum = false;
  settings.romaji = true;
  settings.reportEntry = false;
  settings.splitButton = true;
  settings.nextReachOn = true;
  settings.reachOverlay = false;
  settings.swipeAnyWay = false;
  settings.kanaSpace = true;
  settings.mic = false;
  settings.voiceLang = VoiceLanguage::english;
  settings.voiceModelRaw = VoiceModel::precise;
  settings.clipHistory = false;
  settings.markedText = true;
  // 7.38 has no exact binary form, so the writer has to pick digits that parse back to the same
  // double.
  settings.rightMargin = 7.38;
  settings.positionIsOpen = true;
  settings.otherPosition = TesselSettings::Position{PanelSide::right, 2.5};
  settings.fullWidthClosed = true;
  settings.fullWidthOpen = false;
  // Many values here are the reverse of the outer record's, such as fullWidthClosed false against
  // true outside, so mixing up the two levels shows.
  settings.iPhoneSizeBackup = IPhoneSizeFit::Backup{
      .metrics = {56, 72, 49, 6},
      .landscapeMetrics = KeyMetrics{56, 72, 46, 6},
      .rightMargin = 4,
      .bottomMargin = 4,
      .panelSide = PanelSide::right,
      .positionIsOpen = false,
      .otherPosition = TesselSettings::Position{PanelSide::left, 6},
      .fullWidthClosed = false,
      .fullWidthOpen = true,
      .postureLayouts = PostureLayouts{{"closed", {.side = PanelSide::left}}},
      .preset = Preset::iphone18pro,
  };
  // Each entry sets some members and leaves the others absent, so omission is checked inside a
  // nested map as well as at the top level.
  settings.postureLayouts = PostureLayouts{
      {"closed", {.keyScale = 1.1, .fullWidth = false, .sideContent = LeftSide::numbers}},
      {"openPortrait",
       {.keyHeightScale = 0.9,
        .side = PanelSide::right,
        .twoHands = true,
        .bar = std::vector<BarItem>{{BarItem::Kind::paste, 4.5}},
        .qwerty = TwoHandsQwerty::split}},
      {"openLandscape", {.fullAlphabet = true}},
  };
  settings.twoHandsSide = PanelSide::left;
  settings.barItems = std::vector<BarItem>{{BarItem::Kind::mic, 0}, {BarItem::Kind::paste, 3.75}};
  settings.bottomMargin = 14;
  settings.auxHeight = 40;
  settings.respectSafeArea = false;
  settings.flickThreshold = 20;
  settings.flickSensitivity = 1.25;
  settings.cursorPointsPerChar = 7;
  settings.cursorAcceleration = 1.5;
  settings.longPressDuration = 0.45;
  settings.haptics = false;
  settings.feel = TypingFeel{
      HapticStrength::strong, HapticStyle::rigid, KeySound::harp, KeySoundVolume::large, 80, 35};
  settings.look = KeyLook{.background = "duo.nightsky",
                          .key = "17.sage",
                          .enter = "17pro.cosmicorange",
                          .text = KeyTextColor::white,
                          .pressed = "16.teal",
                          .face = KeyFace::heavy};
  // Colours are kept as typed: one has a leading # and six digits, the other no # and eight.
  settings.theme = KeyTheme{.style = KeyStyle::glowReturn,
                            .shape = KeyShape::lines,
                            .plate = "#112233",
                            .accent = "ff8000cc",
                            .face = KeyFace::mincho};
  settings.gallery = GalleryState{
      .previous = GallerySnapshot{.look = KeyLook{.key = "air.skyblue"},
                                  .theme = KeyTheme{.palette = "mori", .draw = DrawStyle::soft},
                                  .postureLayouts = PostureLayouts{{"closed", {.keyScale = 0.8}}}},
      .base = GallerySnapshot{.theme = KeyTheme{.style = KeyStyle::porcelain}},
      .appliedLayouts = PostureLayouts{{"openPortrait", {.twoHands = false}}},
      .appliedID = "soft.mori",
  };
  // The first design carries non-ASCII text and a look. The second has no look, which drops that
  // key, while its layout and theme are still written.
  settings.myDesigns = std::vector<GalleryDesign>{
      {.id = "mine.1",
       .name = "夜の庭",
       .note = "暗い地に緑",
       .category = "mine",
       .theme = KeyTheme{.face = KeyFace::simple, .palette = "matcha", .draw = DrawStyle::float_},
       .layout = GalleryLayout{.side = PanelSide::left, .keyScale = 1.05, .twoHands = true},
       .look = KeyLook{.background = "17.black"}},
      {.id = "mine.2", .name = "", .note = "", .category = "mine"},
  };
  settings.showPaste = false;
  settings.labelScale = 1.2;
  settings.showMetrics = true;
  // Keys have the form DisplayProfile::key() gives: width, height and scale, so 402 by 874 at 3
  // becomes 402x874@3.
  settings.pointsPerMM = {{"402x874@3", 6.1}, {"744x1133@2", 5.64}};
  return settings;
}

} // namespace tessel::test
