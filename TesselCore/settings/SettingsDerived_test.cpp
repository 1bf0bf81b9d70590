/*
 * Checks the getters and setters of TesselSettings against literal expectations, without going
 * through JSON. Most tests start from a default record, apply a setter or write a field directly,
 * and then compare both the stored optional and the value read back, because absent and false have
 * to stay distinct. The tests of the column beside the keys work on a small struct of five fields,
 * which is copied into a record, changed there and copied out again. Several tests also compare
 * the whole record, so a setter that touches an unrelated field fails.
 */
#include "TesselCore/settings/TesselSettings.h"

#include <gtest/gtest.h>

#include "TesselCore/testing/JsonPrinters.h"

namespace tessel {
namespace {

// Runs the same steps over thirteen switches, so a new switch needs just one row in the table.
TEST(SettingsDerived, SwitchesReadTheirDefaultWhenAbsentAndTheStoredValueOtherwise) {
  using S = TesselSettings;
  const struct {
    const char* name;
    bool (S::*get)() const;
    void (S::*set)(bool);
    // A pointer to the member, which lets the loop inspect the stored optional directly and tell a
    // wrong getter from a wrong setter.
    std::optional<bool> S::*field;
    bool whenAbsent;
  } cases[] = {
      {"useNeuralEngine", &S::useNeuralEngine, &S::setUseNeuralEngine, &S::neuralEngine, true},
      {"romajiInput", &S::romajiInput, &S::setRomajiInput, &S::romaji, true},
      {"alnumCandidates", &S::alnumCandidates, &S::setAlnumCandidates, &S::alnum, true},
      {"showsReportEntry", &S::showsReportEntry, &S::setShowsReportEntry, &S::reportEntry, true},
      {"showsSplitButton", &S::showsSplitButton, &S::setShowsSplitButton, &S::splitButton, true},
      {"clipboardHistory", &S::clipboardHistory, &S::setClipboardHistory, &S::clipHistory, true},
      {"showMic", &S::showMic, &S::setShowMic, &S::mic, true},
      {"twoHandsWhenOpen", &S::twoHandsWhenOpen, &S::setTwoHandsWhenOpen, &S::twoHands, false},
      {"twoHandsSyncModes", &S::twoHandsSyncModes, &S::setTwoHandsSyncModes, &S::twoHandsSync,
       false},
      {"nextKeyReach", &S::nextKeyReach, &S::setNextKeyReach, &S::nextReachOn, false},
      {"showsReachOverlay", &S::showsReachOverlay, &S::setShowsReachOverlay, &S::reachOverlay,
       false},
      {"halfWidthKanaSpace", &S::halfWidthKanaSpace, &S::setHalfWidthKanaSpace, &S::kanaSpace,
       false},
      {"underlineComposing", &S::underlineComposing, &S::setUnderlineComposing, &S::markedText,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new record for each row, so no earlier switch influences the final whole-record
    // comparison.
    TesselSettings settings;
    EXPECT_EQ((settings.*c.get)(), c.whenAbsent);
    (settings.*c.set)(!c.whenAbsent);
    // Compares the optional with a plain bool, so an absent field fails for true and for false
    // alike.
    EXPECT_EQ(settings.*c.field, !c.whenAbsent);
    EXPECT_EQ((settings.*c.get)(), !c.whenAbsent);
    // Storing the default keeps it stored rather than absent.
    (settings.*c.set)(c.whenAbsent);
    EXPECT_EQ(settings.*c.field, c.whenAbsent);
    // Only that one field changed.
    TesselSettings expected;
    // Starts from defaults and sets only the field under test, so two setters writing to the same
    // member by mistake would be caught.
    expected.*c.field = c.whenAbsent;
    EXPECT_EQ(settings, expected);
  }
}

// Covers the settings with more than two choices, which do not fit the table of bools above.
TEST(SettingsDerived, ChoicesReadTheirDefaultWhenAbsent) {
  TesselSettings settings;
  EXPECT_EQ(settings.side(), PanelSide::right);
  EXPECT_EQ(settings.twoHandsQwertyLayout(), TwoHandsQwerty::each);
  EXPECT_EQ(settings.voiceLanguage(), VoiceLanguage::follow);
  EXPECT_EQ(settings.voiceModel(), VoiceModel::standard);

  // Each value differs from the default just checked, so a setter that did nothing would fail.
  settings.setSide(PanelSide::left);
  settings.setTwoHandsQwertyLayout(TwoHandsQwerty::split);
  settings.setVoiceLanguage(VoiceLanguage::japanese);
  settings.setVoiceModel(VoiceModel::precise);
  EXPECT_EQ(settings.panelSide, PanelSide::left);
  EXPECT_EQ(settings.twoHandsQwerty, TwoHandsQwerty::split);
  EXPECT_EQ(settings.voiceLang, VoiceLanguage::japanese);
  EXPECT_EQ(settings.voiceModelRaw, VoiceModel::precise);
  EXPECT_EQ(settings.side(), PanelSide::left);
  EXPECT_EQ(settings.voiceLanguage(), VoiceLanguage::japanese);
}

// Pins down both halves of this behaviour: the false is kept in the record, and the getter still
// answers true.
TEST(SettingsDerived, SwapOnAnySwipeIsAlwaysOnButItsSetterStillStores) {
  TesselSettings settings;
  settings.setSwapOnAnySwipe(false);
  EXPECT_EQ(settings.swipeAnyWay, false);
  EXPECT_TRUE(settings.swapOnAnySwipe());
}

// Uses the two postures in turn to show that neither one's value leaks into the other.
TEST(SettingsDerived, FullWidthBelongsToEachPosture) {
  TesselSettings settings;
  EXPECT_FALSE(settings.fullWidth(true));
  EXPECT_FALSE(settings.fullWidth(false));
  // The value comes first and the posture second, so this switches full width on for the open
  // posture.
  settings.setFullWidth(true, true);
  EXPECT_EQ(settings.fullWidthOpen, true);
  // Still absent rather than false: setting one posture must not fill in the other.
  EXPECT_EQ(settings.fullWidthClosed, std::nullopt);
  EXPECT_TRUE(settings.fullWidth(true));
  EXPECT_FALSE(settings.fullWidth(false));
  // An explicit false for the closed posture is stored, although the getter already answered
  // false.
  settings.setFullWidth(false, false);
  EXPECT_EQ(settings.fullWidthClosed, false);
}

// Follows a key size from the stored metrics through the choice of orientation to scaling by
// display density.
TEST(SettingsDerived, KeySizesFollowOrientationAndCalibration) {
  const DisplayProfile phone{402, 874, 3};
  const DisplayProfile foldable{744, 1133, 2};
  // Compared for exact equality with the value the code falls back to, so the literal must give
  // the same double as PhysicalScale::referencePointsPerMM. A multiple of it keeps the expected
  // sizes free of rounding.
  const double reference = 6.0367454068241475;

  TesselSettings settings;
  EXPECT_EQ(settings.metricsFor(false), (KeyMetrics{56, 72, 49, 6}));
  EXPECT_EQ(settings.metricsFor(true), (KeyMetrics{56, 72, 46, 6}));
  EXPECT_TRUE(settings.isProvisional(phone));
  EXPECT_EQ(settings.pointsPerMMFor(phone), reference);
  // With no measurement the factor is the reference divided by itself, exactly 1, so the sizes
  // pass through unchanged.
  EXPECT_EQ(settings.displayMetrics(phone, true), settings.metricsFor(true));

  // Doubles the density of the phone only. Its sizes double, 56 to 112 and 49 to 98, while the
  // foldable has no entry and keeps 56, 72, 49 and 6.
  settings.pointsPerMM = {{"402x874@3", 2 * reference}};
  EXPECT_FALSE(settings.isProvisional(phone));
  EXPECT_TRUE(settings.isProvisional(foldable));
  EXPECT_EQ(settings.pointsPerMMFor(phone), 2 * reference);
  EXPECT_EQ(settings.displayMetrics(phone, false), (KeyMetrics{112, 144, 98, 12}));
  EXPECT_EQ(settings.displayMetrics(foldable, false), (KeyMetrics{56, 72, 49, 6}));

  // Without landscape sizes the upright height of 49 is used, giving 98; the landscape height of
  // 46 would have given 92.
  settings.landscapeMetrics.reset();
  EXPECT_EQ(settings.metricsFor(true), settings.metrics);
  EXPECT_EQ(settings.displayMetrics(phone, true), (KeyMetrics{112, 144, 98, 12}));
}

// Tries values below, on, inside and above the limits, and an absent one. Both ends belong to the
// range: 0.8 and 1.3 come back unchanged.
TEST(SettingsDerived, LabelScaleIsHeldToItsRange) {
  const struct {
    std::optional<double> stored;
    double resolved;
  } cases[] = {
      {std::nullopt, 1.0}, {0.5, 0.8}, {0.8, 0.8}, {1.1, 1.1}, {1.3, 1.3}, {2.0, 1.3},
  };
  for (const auto& c : cases) {
    // The -1 only labels the absent case in a failure message; it is not stored in the record.
    SCOPED_TRACE(c.stored.value_or(-1));
    TesselSettings settings;
    settings.labelScale = c.stored;
    EXPECT_EQ(settings.resolvedLabelScale(), c.resolved);
  }
}

// Walks one record through closed, open, closed and open again, each step building on the state
// the one before left behind.
TEST(SettingsDerived, SwitchPositionSwapsSideAndMarginWithTheOtherPosture) {
  TesselSettings settings;
  // A default record counts as closed, so asking for closed must return false and leave even
  // positionIsOpen absent.
  EXPECT_FALSE(settings.switchPosition(false));
  EXPECT_EQ(settings, TesselSettings{});

  // Nothing is saved for the open posture yet, so side and margin stay at right and 4, and the
  // same pair is stored as the closed placement.
  EXPECT_TRUE(settings.switchPosition(true));
  EXPECT_EQ(settings.side(), PanelSide::right);
  EXPECT_EQ(settings.rightMargin, 4);
  EXPECT_EQ(settings.otherPosition, (TesselSettings::Position{PanelSide::right, 4}));
  EXPECT_EQ(settings.positionIsOpen, true);
  EXPECT_FALSE(settings.switchPosition(true));

  // Placed differently while open, then closed: the closed placement comes back.
  settings.panelSide = PanelSide::left;
  // Now open is left with margin 10 and the saved closed placement is right with 4. Closing must
  // exchange the two pairs whole.
  settings.rightMargin = 10;
  EXPECT_TRUE(settings.switchPosition(false));
  EXPECT_EQ(settings.panelSide, PanelSide::right);
  EXPECT_EQ(settings.rightMargin, 4);
  EXPECT_EQ(settings.otherPosition, (TesselSettings::Position{PanelSide::left, 10}));
  EXPECT_EQ(settings.positionIsOpen, false);

  // Opening once more brings back left and 10, which shows that the exchange works in both
  // directions and loses nothing.
  EXPECT_TRUE(settings.switchPosition(true));
  EXPECT_EQ(settings.panelSide, PanelSide::left);
  EXPECT_EQ(settings.rightMargin, 10);
}

// The five stored side-content fields.
struct SideFields {
  // The tables below use designated initialisers, which C++ requires in declaration order, so
  // reordering these members breaks those rows. A member not named in a row stays absent.
  std::optional<LeftSide> sideContent;
  std::optional<LeftSide> leftSide;
  std::optional<bool> twoHandsEmoji;
  std::optional<bool> spareEmoji;
  std::optional<bool> openLeftKeys;

  // Compares optionals, so an absent flag and a stored false count as different. The setter tests
  // depend on that.
  bool operator==(const SideFields&) const = default;
};

// Starts from a default record, so the fields outside the struct have their defaults.
TesselSettings withSideFields(const SideFields& fields) {
  TesselSettings settings;
  settings.sideContent = fields.sideContent;
  settings.leftSide = fields.leftSide;
  settings.twoHandsEmoji = fields.twoHandsEmoji;
  settings.spareEmoji = fields.spareEmoji;
  settings.openLeftKeys = fields.openLeftKeys;
  return settings;
}

// Fills the struct by position, so the order here must match its declaration. Swapping the two
// LeftSide members, or two of the flags, would still compile.
SideFields sideFieldsOf(const TesselSettings& settings) {
  return {settings.sideContent, settings.leftSide, settings.twoHandsEmoji, settings.spareEmoji,
          settings.openLeftKeys};
}

// Gives one line for traces and failures, with a dash for an absent field so that it cannot be
// taken for false or none.
std::string describe(const SideFields& fields) {
  // Returns std::string rather than a character pointer, because the first concatenation below
  // needs a string object on one side.
  const auto side = [](const std::optional<LeftSide>& value) {
    return value ? std::string(toRaw(*value)) : std::string("-");
  };
  const auto flag = [](const std::optional<bool>& value) {
    return value ? (*value ? "true" : "false") : "-";
  };
  return "sideContent " + side(fields.sideContent) + ", leftSide " + side(fields.leftSide) +
         ", twoHandsEmoji " + flag(fields.twoHandsEmoji) + ", spareEmoji " +
         flag(fields.spareEmoji) + ", openLeftKeys " + flag(fields.openLeftKeys);
}

// GoogleTest finds this by argument-dependent lookup when it prints a failed comparison, so it has
// to stay in the same namespace as SideFields.
void PrintTo(const SideFields& fields, std::ostream* out) {
  *out << describe(fields);
}

// Short names that keep each table row readable.
constexpr auto keys = LeftSide::keys;
constexpr auto emoji = LeftSide::emoji;
constexpr auto clips = LeftSide::clips;
constexpr auto numbers = LeftSide::numbers;
constexpr auto none = LeftSide::none;

// Each row stores a combination of fields and gives the answers of the reading methods. The last
// two columns are separate because twoHandsLeftKeys() can be false while twoHandsLeftSide() is
// keys.
TEST(SideContent, ReadsTheNewerFieldsFirstAndTheOlderOnesAfter) {
  // Two rows worth tracing: leftSide keys with twoHandsEmoji true gives emoji beside the one-hand
  // keys, since a stored keys is skipped there, but keys on the left half, where leftSide counts
  // first. With leftSide none, the column is none and the left half falls back to keys, yet
  // twoHandsLeftKeys() is false because the stored value is not keys.
  const struct {
    SideFields stored;
    LeftSide keySideContent;
    LeftSide twoHandsLeftSide;
    bool twoHandsLeftKeys;
  } cases[] = {
      {{}, emoji, keys, true},
      {{.spareEmoji = false}, none, keys, true},
      {{.spareEmoji = true}, emoji, keys, true},
      {{.sideContent = keys, .leftSide = clips}, clips, clips, false},
      {{.sideContent = numbers, .leftSide = clips}, numbers, numbers, false},
      {{.sideContent = keys, .spareEmoji = false}, none, keys, true},
      {{.leftSide = keys}, emoji, keys, true},
      {{.leftSide = keys, .twoHandsEmoji = true}, emoji, keys, true},
      {{.twoHandsEmoji = true, .spareEmoji = false}, emoji, emoji, false},
      {{.twoHandsEmoji = false, .spareEmoji = false}, none, keys, true},
      {{.leftSide = none}, none, keys, false},
      {{.sideContent = clips, .openLeftKeys = true}, clips, keys, true},
      {{.sideContent = clips, .openLeftKeys = false}, clips, clips, false},
      {{.spareEmoji = false, .openLeftKeys = false}, none, keys, false},
      {{.leftSide = keys, .openLeftKeys = false}, emoji, emoji, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(describe(c.stored));
    const TesselSettings settings = withSideFields(c.stored);
    EXPECT_EQ(settings.keySideContent(), c.keySideContent);
    EXPECT_EQ(settings.twoHandsLeftSide(), c.twoHandsLeftSide);
    EXPECT_EQ(settings.twoHandsLeftKeys(), c.twoHandsLeftKeys);
    // Needs no column of its own: it is true exactly when the left side is something other than
    // keys.
    EXPECT_EQ(settings.twoHandsLeftEmoji(), c.twoHandsLeftSide != keys);
  }
}

// Each row gives the fields before, one setter call and the fields after, including those that
// must stay absent.
TEST(SideContent, SettersWriteTheNewerAndTheOlderFields) {
  using Set = std::function<void(TesselSettings&)>;
  // Setting left keys to false depends on the column's content. With no fields stored that content
  // is emoji, so twoHandsEmoji becomes true; with clips stored it becomes false. Switching to keys
  // leaves sideContent at clips, ready to be shown again.
  const struct {
    const char* what;
    SideFields before;
    // std::function gives lambdas of different types one common type, so they can share a table
    // column.
    Set set;
    SideFields after;
  } cases[] = {
      {"keySideContent = keys",
       {},
       [](auto& s) { s.setKeySideContent(keys); },
       {.sideContent = none, .spareEmoji = false}},
      {"keySideContent = emoji",
       {},
       [](auto& s) { s.setKeySideContent(emoji); },
       {.sideContent = emoji, .spareEmoji = true}},
      {"keySideContent = clips",
       {.leftSide = numbers},
       [](auto& s) { s.setKeySideContent(clips); },
       {.sideContent = clips, .leftSide = numbers, .spareEmoji = false}},
      {"twoHandsLeftSide = numbers",
       {},
       [](auto& s) { s.setTwoHandsLeftSide(numbers); },
       {.sideContent = numbers,
        .twoHandsEmoji = false,
        .spareEmoji = false,
        .openLeftKeys = false}},
      {"twoHandsLeftSide = emoji",
       {},
       [](auto& s) { s.setTwoHandsLeftSide(emoji); },
       {.sideContent = emoji, .twoHandsEmoji = true, .spareEmoji = true, .openLeftKeys = false}},
      {"twoHandsLeftSide = keys",
       {.sideContent = clips, .twoHandsEmoji = true},
       [](auto& s) { s.setTwoHandsLeftSide(keys); },
       {.sideContent = clips, .twoHandsEmoji = false, .openLeftKeys = true}},
      {"twoHandsLeftKeys = true",
       {.twoHandsEmoji = true},
       [](auto& s) { s.setTwoHandsLeftKeys(true); },
       {.twoHandsEmoji = false, .openLeftKeys = true}},
      {"twoHandsLeftKeys = false",
       {},
       [](auto& s) { s.setTwoHandsLeftKeys(false); },
       {.twoHandsEmoji = true, .openLeftKeys = false}},
      {"twoHandsLeftKeys = false, clips beside",
       {.sideContent = clips},
       [](auto& s) { s.setTwoHandsLeftKeys(false); },
       {.sideContent = clips, .twoHandsEmoji = false, .openLeftKeys = false}},
      {"twoHandsLeftEmoji = true",
       {.sideContent = clips},
       [](auto& s) { s.setTwoHandsLeftEmoji(true); },
       {.sideContent = emoji, .twoHandsEmoji = true, .spareEmoji = true, .openLeftKeys = false}},
      {"twoHandsLeftEmoji = false",
       {.twoHandsEmoji = true},
       [](auto& s) { s.setTwoHandsLeftEmoji(false); },
       {.twoHandsEmoji = false, .openLeftKeys = true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TesselSettings settings = withSideFields(c.before);
    c.set(settings);
    EXPECT_EQ(sideFieldsOf(settings), c.after);
    // Compares the whole record, so a setter that changed a field outside the five would be caught
    // here.
    EXPECT_EQ(settings, withSideFields(c.after)); // nothing else changed
  }
}

// Runs on a single record, so each value must replace every trace of the one before it that still
// affects reading.
TEST(SideContent, TwoHandsLeftSideReadsBackWhatWasSetUntilOpenLeftKeysChanges) {
  TesselSettings settings;
  // None is left out because it would not read back as itself: twoHandsLeftSide() turns it into
  // keys.
  for (const auto content : {numbers, clips, emoji, LeftSide::candidates}) {
    SCOPED_TRACE(toRaw(content));
    settings.setTwoHandsLeftSide(content);
    EXPECT_EQ(settings.twoHandsLeftSide(), content);
  }
  settings.setTwoHandsLeftSide(keys);
  // Changes the column beside the one-hand keys while openLeftKeys is true, so the left half must
  // keep showing keys.
  settings.setKeySideContent(clips);
  settings.spareEmoji = false;
  EXPECT_EQ(settings.twoHandsLeftSide(), keys);
  // Clears only the choice of keys. The clips stored earlier in sideContent then appear on the
  // left half, and the false in spareEmoji has no say because sideContent comes first.
  settings.setTwoHandsLeftKeys(false);
  EXPECT_EQ(settings.twoHandsLeftSide(), clips);
}

} // namespace
} // namespace tessel
