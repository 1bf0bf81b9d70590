// Every record with a JSON form, the default record and one with every optional member present:
// each writes exactly the bytes that stored files and earlier versions hold, and reads back equal.

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "TesselCore/settings/FullSettings_test.h"
#include "TesselCore/settings/TesselSettings.h"
#include "TesselCore/testing/JsonPrinters.h"

namespace tessel {
namespace {

// Pairs a record with the exact text it must encode to. The view points at a string literal, whose
// storage lasts for the whole program, so fixtures can be returned and copied freely.
template <class T> struct Fixture {
  T record;
  std::string_view json;
};

// Declared without a body on purpose of the specialisations below: a type added to Records without
// its own specialisation has no definition to call, so the build fails instead of the test passing
// with nothing checked. Each specialisation names its type only through the return type, from
// which T is deduced.
template <class T> std::vector<Fixture<T>> fixtures();

// The braces follow the member order side width, centre width, height, gap, while the text is
// sorted by key. Whole numbers keep a decimal part, so 70 must come out as 70.0 and not 70.
template <> std::vector<Fixture<KeyMetrics>> fixtures() {
  return {
      {KeyMetrics{}, R"({"centerKeyWidth":0.0,"gap":0.0,"keyHeight":0.0,"sideKeyWidth":0.0})"},
      {KeyMetrics{54.5, 70, 48, 5.5},
       R"({"centerKeyWidth":70.0,"gap":5.5,"keyHeight":48.0,"sideKeyWidth":54.5})"},
  };
}

// A default item is still written in full, because neither member is optional. The kind is stored
// by name, so renaming that text would break records already saved.
template <> std::vector<Fixture<BarItem>> fixtures() {
  return {
      {BarItem{}, R"({"column":0.0,"kind":"mic"})"},
      {BarItem{BarItem::Kind::paste, 3.75}, R"({"column":3.75,"kind":"paste"})"},
  };
}

// The record takes side first and margin second, and the text has them the other way round because
// of the key sorting.
template <> std::vector<Fixture<PanelPosition>> fixtures() {
  return {
      {PanelPosition{}, R"({"margin":0.0,"side":"right"})"},
      {PanelPosition{PanelSide::left, 6.5}, R"({"margin":6.5,"side":"left"})"},
  };
}

// The default backup shows which members are required: the metrics, the preset and the two margins
// are written even when zero, and the optional ones leave no key at all, not even a null. The
// filled one comes from fullSettings(), whose optional is dereferenced directly and must therefore
// hold a value.
template <> std::vector<Fixture<IPhoneSizeFit::Backup>> fixtures() {
  return {
      {IPhoneSizeFit::Backup{},
       R"({"bottomMargin":0.0,"metrics":{"centerKeyWidth":0.0,"gap":0.0,"keyHeight":0.0,)"
       R"("sideKeyWidth":0.0},"preset":"iphone18pro","rightMargin":0.0})"},
      {*test::fullSettings().iPhoneSizeBackup,
       R"({"bottomMargin":4.0,"fullWidthClosed":false,"fullWidthOpen":true,)"
       R"("landscapeMetrics":{"centerKeyWidth":72.0,"gap":6.0,"keyHeight":46.0,)"
       R"("sideKeyWidth":56.0},"metrics":{"centerKeyWidth":72.0,"gap":6.0,"keyHeight":49.0,)"
       R"("sideKeyWidth":56.0},"otherPosition":{"margin":6.0,"side":"left"},)"
       R"("panelSide":"right","positionIsOpen":false,)"
       R"("postureLayouts":{"closed":{"side":"left"}},"preset":"iphone18pro",)"
       R"("rightMargin":4.0})"},
  };
}

// With all members optional, an untouched layout is an empty object. In the filled one twoHands is
// false and must still be written, since a stored false and an absent value are different things
// to a reader.
template <> std::vector<Fixture<PostureLayout>> fixtures() {
  return {
      {PostureLayout{}, R"({})"},
      {PostureLayout{.keyScale = 1.1,
                     .keyHeightScale = 0.9,
                     .fullWidth = true,
                     .side = PanelSide::left,
                     .twoHands = false,
                     .sideContent = LeftSide::numbers,
                     .bar = std::vector<BarItem>{{BarItem::Kind::paste, 4.5}},
                     .qwerty = TwoHandsQwerty::split,
                     .fullAlphabet = true},
       R"({"bar":[{"column":4.5,"kind":"paste"}],"fullAlphabet":true,"fullWidth":true,)"
       R"("keyHeightScale":0.9,"keyScale":1.1,"qwerty":"split","side":"left",)"
       R"("sideContent":"numbers","twoHands":false})"},
  };
}

// The face and text colour have plain defaults and are written even when untouched, while
// background, key, enter and pressed appear only when set.
template <> std::vector<Fixture<KeyLook>> fixtures() {
  return {
      {KeyLook{}, R"({"face":"standard","text":"auto"})"},
      {*test::fullSettings().look,
       R"({"background":"duo.nightsky","enter":"17pro.cosmicorange","face":"heavy",)"
       R"("key":"17.sage","pressed":"16.teal","text":"white"})"},
  };
}

// Built by hand because the theme in fullSettings() leaves several members absent, among them the
// palette, the draw style and most colours. Only the style is written for a default theme; the
// face is optional here, unlike the one in KeyLook. Colour strings must come back character for
// character: #AABBCC keeps both its # and its capitals.
template <> std::vector<Fixture<KeyTheme>> fixtures() {
  return {
      {KeyTheme{}, R"({"style":"standard"})"},
      {KeyTheme{.style = KeyStyle::glowReturn,
                .shape = KeyShape::lines,
                .plate = "#112233",
                .key = "445566",
                .function = "778899ff",
                .enter = "#AABBCC",
                .text = "ffffff",
                .enterText = "000000",
                .pressed = "808080",
                .accent = "ff8000cc",
                .face = KeyFace::mincho,
                .palette = "mori",
                .draw = DrawStyle::soft},
       R"({"accent":"ff8000cc","draw":"soft","enter":"#AABBCC","enterText":"000000",)"
       R"("face":"mincho","function":"778899ff","key":"445566","palette":"mori",)"
       R"("plate":"#112233","pressed":"808080","shape":"lines","style":"glowReturn",)"
       R"("text":"ffffff"})"},
  };
}

// The keys side and sideContent show the sorting rule for a shared prefix: the shorter key comes
// first. Here fullAlphabet is the stored false that must not be dropped.
template <> std::vector<Fixture<GalleryLayout>> fixtures() {
  return {
      {GalleryLayout{}, R"({})"},
      {GalleryLayout{.side = PanelSide::left,
                     .keyScale = 1.05,
                     .keyHeightScale = 0.95,
                     .sideContent = LeftSide::clips,
                     .twoHands = true,
                     .fullAlphabet = false,
                     .fullWidth = true},
       R"({"fullAlphabet":false,"fullWidth":true,"keyHeightScale":0.95,"keyScale":1.05,)"
       R"("side":"left","sideContent":"clips","twoHands":true})"},
  };
}

template <> std::vector<Fixture<GalleryDesign>> fixtures() {
  return {
      {GalleryDesign{}, R"({"category":"","id":"","layout":{},"name":"","note":"",)"
                        R"("theme":{"style":"standard"}})"},
      {test::fullSettings().myDesigns->front(),
       R"({"category":"mine","id":"mine.1","layout":{"keyScale":1.05,"side":"left",)"
       R"("twoHands":true},"look":{"background":"17.black","face":"standard",)"
       R"("text":"auto"},"name":"夜の庭","note":"暗い地に緑","theme":{"draw":"float",)"
       R"("face":"simple","palette":"matcha","style":"standard"}})"},
  };
}

// The source record names only the key colour in its look, yet face and text appear in the text
// because KeyLook writes their defaults at any depth.
template <> std::vector<Fixture<GallerySnapshot>> fixtures() {
  return {
      {GallerySnapshot{}, R"({})"},
      {*test::fullSettings().gallery->previous,
       R"({"look":{"face":"standard","key":"air.skyblue","text":"auto"},)"
       R"("postureLayouts":{"closed":{"keyScale":0.8}},"theme":{"draw":"soft",)"
       R"("palette":"mori","style":"standard"}})"},
  };
}

template <> std::vector<Fixture<GalleryState>> fixtures() {
  return {
      {GalleryState{}, R"({"base":{}})"},
      {*test::fullSettings().gallery,
       R"({"appliedID":"soft.mori","appliedLayouts":{"openPortrait":{"twoHands":false}},)"
       R"("base":{"theme":{"style":"porcelain"}},"previous":{"look":{"face":"standard",)"
       R"("key":"air.skyblue","text":"auto"},"postureLayouts":{"closed":{"keyScale":0.8}},)"
       R"("theme":{"draw":"soft","palette":"mori","style":"standard"}}})"},
  };
}

// The haptic strength is stored as a number, 3 by default and 4 for strong, while the style, sound
// and volume are stored by name. Giving the strengths other numbers would change what saved
// records mean. The two percentages are optional and have no key until set.
template <> std::vector<Fixture<TypingFeel>> fixtures() {
  return {
      {TypingFeel{}, R"({"hapticStrength":3,"hapticStyle":"standard","keySound":"none",)"
                     R"("keySoundVolume":"medium"})"},
      {*test::fullSettings().feel,
       R"({"hapticPercent":80,"hapticStrength":4,"hapticStyle":"rigid","keySound":"harp",)"
       R"("keySoundVolume":"large","volumePercent":35})"},
  };
}

// The default record fixes the starting values as well as the format, so changing a default in
// TesselSettings changes this text. An empty pointsPerMM map is written as an empty object, and
// landscapeMetrics appears because it starts out filled although it can be reset. In the full
// record, map entries are sorted like members: fullSettings() lists openPortrait before
// openLandscape, and the text has them the other way round. Array elements keep their given order,
// so mic stays ahead of paste in barItems.
template <> std::vector<Fixture<TesselSettings>> fixtures() {
  return {
      {TesselSettings{},
       R"({"auxHeight":44.0,"bottomMargin":4.0,"cursorAcceleration":1.0,)"
       R"("cursorPointsPerChar":10.0,"flickSensitivity":1.0,"flickThreshold":24.0,)"
       R"("haptics":true,"landscapeMetrics":{"centerKeyWidth":72.0,"gap":6.0,)"
       R"("keyHeight":46.0,"sideKeyWidth":56.0},"longPressDuration":0.3,)"
       R"("metrics":{"centerKeyWidth":72.0,"gap":6.0,"keyHeight":49.0,"sideKeyWidth":56.0},)"
       R"("pointsPerMM":{},"preset":"iphone18pro","respectSafeArea":true,"rightMargin":4.0,)"
       R"("savedAt":-978307200.0,"showMetrics":false,"showPaste":true,"version":8})"},
      {test::fullSettings(),
       R"({"alnum":false,"auxHeight":40.0,"barItems":[{"column":0.0,"kind":"mic"},)"
       R"({"column":3.75,"kind":"paste"}],"bottomMargin":14.0,"clipHistory":false,)"
       R"("cursorAcceleration":1.5,"cursorPointsPerChar":7.0,"feel":{"hapticPercent":80,)"
       R"("hapticStrength":4,"hapticStyle":"rigid","keySound":"harp",)"
       R"("keySoundVolume":"large","volumePercent":35},"flickSensitivity":1.25,)"
       R"("flickThreshold":20.0,"fullWidthClosed":true,"fullWidthOpen":false,)"
       R"("gallery":{"appliedID":"soft.mori",)"
       R"("appliedLayouts":{"openPortrait":{"twoHands":false}},)"
       R"("base":{"theme":{"style":"porcelain"}},"previous":{"look":{"face":"standard",)"
       R"("key":"air.skyblue","text":"auto"},"postureLayouts":{"closed":{"keyScale":0.8}},)"
       R"("theme":{"draw":"soft","palette":"mori","style":"standard"}}},"haptics":false,)"
       R"("iPhoneSizeBackup":{"bottomMargin":4.0,"fullWidthClosed":false,)"
       R"("fullWidthOpen":true,"landscapeMetrics":{"centerKeyWidth":72.0,"gap":6.0,)"
       R"("keyHeight":46.0,"sideKeyWidth":56.0},"metrics":{"centerKeyWidth":72.0,"gap":6.0,)"
       R"("keyHeight":49.0,"sideKeyWidth":56.0},"otherPosition":{"margin":6.0,)"
       R"("side":"left"},"panelSide":"right","positionIsOpen":false,)"
       R"("postureLayouts":{"closed":{"side":"left"}},"preset":"iphone18pro",)"
       R"("rightMargin":4.0},"kanaSpace":true,"labelScale":1.2,)"
       R"("landscapeMetrics":{"centerKeyWidth":66.0,"gap":5.0,"keyHeight":44.0,)"
       R"("sideKeyWidth":50.0},"leftSide":"clips","longPressDuration":0.45,)"
       R"("look":{"background":"duo.nightsky","enter":"17pro.cosmicorange","face":"heavy",)"
       R"("key":"17.sage","pressed":"16.teal","text":"white"},"markedText":true,)"
       R"("metrics":{"centerKeyWidth":70.0,"gap":5.5,"keyHeight":48.0,"sideKeyWidth":54.5},)"
       R"("mic":false,"myDesigns":[{"category":"mine","id":"mine.1",)"
       R"("layout":{"keyScale":1.05,"side":"left","twoHands":true},)"
       R"("look":{"background":"17.black","face":"standard","text":"auto"},"name":"夜の庭",)"
       R"("note":"暗い地に緑","theme":{"draw":"float","face":"simple","palette":"matcha",)"
       R"("style":"standard"}},{"category":"mine","id":"mine.2","layout":{},"name":"",)"
       R"("note":"","theme":{"style":"standard"}}],"neuralEngine":false,"nextReachOn":true,)"
       R"("openLeftKeys":false,)"
       R"("otherPosition":{"margin":2.5,"side":"right"},"panelSide":"left",)"
       R"("pointsPerMM":{"402x874@3":6.1,"744x1133@2":5.64},"positionIsOpen":true,)"
       R"("postureLayouts":{"closed":{"fullWidth":false,"keyScale":1.1,)"
       R"("sideContent":"numbers"},"openLandscape":{"fullAlphabet":true},)"
       R"("openPortrait":{"bar":[{"column":4.5,"kind":"paste"}],"keyHeightScale":0.9,)"
       R"("qwerty":"split","side":"right","twoHands":true}},"preset":"custom",)"
       R"("reachOverlay":false,"reportEntry":false,"respectSafeArea":false,)"
       R"("rightMargin":7.38,"romaji":true,"savedAt":798765432.25,"showMetrics":true,)"
       R"("showPaste":false,"sideContent":"candidates","spareEmoji":true,)"
       R"("splitButton":true,"swipeAnyWay":false,"theme":{"accent":"ff8000cc",)"
       R"("face":"mincho","plate":"#112233","shape":"lines","style":"glowReturn"},)"
       R"("twoHands":true,"twoHandsEmoji":false,"twoHandsQwerty":"wide",)"
       R"("twoHandsSide":"left","twoHandsSync":true,"version":8,"voiceLang":"english",)"
       R"("voiceModelRaw":"precise"})"},
  };
}

// Holds no state; it exists so that GoogleTest can create one suite per record type and pass that
// type on as TypeParam.
template <class T> class Record : public testing::Test {};
using Records = testing::Types<KeyMetrics, BarItem, PanelPosition, IPhoneSizeFit::Backup,
                               PostureLayout, KeyLook, KeyTheme, GalleryLayout, GalleryDesign,
                               GallerySnapshot, GalleryState, TypingFeel, TesselSettings>;
// Has to stand after the type list and before the first TYPED_TEST, which relies on the names it
// defines. A record missing from the list is not tested, even if it has fixtures.
TYPED_TEST_SUITE(Record, Records);

// Checks writing and reading against the same literal rather than against each other. A plain
// round trip would still pass if a key were renamed on both sides, although records already saved
// would then no longer load.
TYPED_TEST(Record, WritesTheStoredBytesAndReadsBackEqual) {
  // The returned vector lives until the loop ends, so the two references bound here stay valid in
  // the body.
  for (const auto& [record, json] : fixtures<TypeParam>()) {
    // Both fixtures of a type run through the same two assertions, so the expected text is added
    // to a failure to tell which one broke.
    SCOPED_TRACE(json);
    EXPECT_EQ(encodeJson(record), std::string(json));
    // Decodes the literal, not the output of encodeJson, so a fault in the writer does not also
    // show up as a reading failure. This needs the record's equality to cover its members.
    EXPECT_EQ(decodeJson<TypeParam>(json), record);
  }
}

} // namespace
} // namespace tessel
