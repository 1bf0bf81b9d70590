/*
 * Checks how the settings record is written to JSON and read back. Most tests start from the
 * default record's JSON, change one member through defaultJsonWith(), and read the result, so an
 * outcome can be traced to that member. Together they separate three behaviours: input that fails
 * the whole record, input that is replaced by a fallback, and input that is ignored. The full
 * record from the shared fixture covers the optional fields that the default leaves out.
 */
#include "TesselCore/settings/TesselSettings.h"

#include <gtest/gtest.h>

#include <set>

#include "TesselCore/settings/FullSettings_test.h"
#include "TesselCore/testing/JsonPrinters.h"

namespace tessel {
namespace {

// Names the 17 members that are not optional. Two tests use it, one for what a default record
// writes and one for what reading demands, so a new non-optional field has to be added here as
// well.
const std::set<std::string> requiredKeys = {"version",
                                            "savedAt",
                                            "preset",
                                            "metrics",
                                            "rightMargin",
                                            "bottomMargin",
                                            "auxHeight",
                                            "respectSafeArea",
                                            "flickThreshold",
                                            "flickSensitivity",
                                            "cursorPointsPerChar",
                                            "cursorAcceleration",
                                            "longPressDuration",
                                            "haptics",
                                            "showPaste",
                                            "showMetrics",
                                            "pointsPerMM"};

Json defaultJson() {
  return JsonValue<TesselSettings>::write(TesselSettings{});
}

// The default record as JSON with one member set to the given JSON text.
Json defaultJsonWith(const std::string& name, std::string_view value) {
  Json json = defaultJson();
  // Replaces the member or adds it when the record has none by that name, which lets the cases use
  // absent optionals and unknown names. The value is parsed, so a JSON string needs its own quotes
  // inside the raw literal.
  json[name] = Json::parse(value);
  return json;
}

std::set<std::string> keysOf(const Json& object) {
  std::set<std::string> keys;
  for (const auto& [key, value] : object.items()) {
    keys.insert(key);
  }
  return keys;
}

TEST(TesselSettings, DefaultRecordWritesTheRequiredKeysAndLandscapeMetricsOnly) {
  const Json json = defaultJson();
  auto expectedKeys = requiredKeys;
  // This field is optional but starts out with a value, so it is written; the other optionals
  // start absent and are left out.
  expectedKeys.insert("landscapeMetrics");
  EXPECT_EQ(keysOf(json), expectedKeys);
  // The default moment is Unix time 0, yet the number is negative because JSON counts seconds from
  // the start of 2001 UTC: 11323 days of 86400 seconds lie between, which is 978307200.
  EXPECT_EQ(json.at("savedAt"), -978307200.0);
  EXPECT_EQ(json.at("version"), 8);
  EXPECT_EQ(json.at("preset"), "iphone18pro");
  EXPECT_EQ(json.at("metrics"),
            Json::parse(R"({"sideKeyWidth":56,"centerKeyWidth":72,"keyHeight":49,"gap":6})"));
  EXPECT_EQ(json.at("pointsPerMM"), Json::object());

  const auto text = encodeJson(TesselSettings{});
  ASSERT_TRUE(text);
  EXPECT_EQ(decodeJson<TesselSettings>(*text), TesselSettings::defaults());
}

TEST(TesselSettings, FullRecordWritesEveryFieldAndReadsBackEqual) {
  const TesselSettings full = test::fullSettings();
  const auto text = encodeJson(full);
  ASSERT_TRUE(text);
  // The 17 required fields and 38 optional ones. The count fails when the fixture leaves an
  // optional unset, and must grow with each new field.
  EXPECT_EQ(Json::parse(*text).size(), 55u);
  const auto decoded = decodeJson<TesselSettings>(*text);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(*decoded, full);
  // Guards the round trip: if the fixture equalled the default record, a reader that dropped
  // values could still pass.
  EXPECT_NE(*decoded, TesselSettings{});
}

TEST(TesselSettings, EachMissingOrNullRequiredKeyFailsTheRecord) {
  // Shows that the unchanged record reads, so the failures in the loop come from the one member
  // altered.
  ASSERT_TRUE(JsonValue<TesselSettings>::read(defaultJson()));
  for (const auto& name : requiredKeys) {
    SCOPED_TRACE(name);
    Json missing = defaultJson();
    missing.erase(name);
    EXPECT_FALSE(JsonValue<TesselSettings>::read(missing));
    // For a required member null is as bad as absence; for an optional one it merely reads as
    // absent.
    EXPECT_FALSE(JsonValue<TesselSettings>::read(defaultJsonWith(name, "null")));
  }
}

// A present optional of the wrong type is not treated as absent: it fails the whole record, as
// does a fault deep inside a sub-record, such as metrics without its gap. Enum names must match in
// case too, so "Left" is refused for twoHandsSide.
TEST(TesselSettings, AWrongTypeOrAFailingSubRecordFailsTheRecord) {
  const struct {
    const char* name;
    const char* value;
  } cases[] = {
      {"preset", R"("twoThumbs")"},
      {"preset", R"("OneHand")"},
      {"preset", R"(1)"},
      {"version", R"("8")"},
      {"version", R"(8.5)"},
      {"savedAt", R"("2024-01-01")"},
      {"haptics", R"(1)"},
      {"rightMargin", R"(true)"},
      {"pointsPerMM", R"({"402x874@3":"6.1"})"},
      {"pointsPerMM", R"([])"},
      {"metrics", R"({"sideKeyWidth":56,"centerKeyWidth":72,"keyHeight":49})"},
      {"landscapeMetrics", R"({})"},
      {"sideContent", R"(3)"},
      {"leftSide", R"(false)"},
      {"twoHandsQwerty", R"(3)"},
      {"twoHandsQwerty", R"(["split"])"},
      {"panelSide", R"("up")"},
      {"twoHandsSide", R"("Left")"},
      {"neuralEngine", R"("true")"},
      {"voiceLang", R"("german")"},
      {"voiceModelRaw", R"("fast")"},
      {"labelScale", R"("big")"},
      {"otherPosition", R"({"side":"left"})"},
      {"iPhoneSizeBackup", R"({})"},
      {"postureLayouts", R"({"closed":5})"},
      {"barItems", R"([{"kind":"pen","column":1}])"},
      {"barItems", R"({"kind":"mic","column":1})"},
      {"feel", R"({"hapticStrength":9,"hapticStyle":"soft","keySound":"none",)"
               R"("keySoundVolume":"large"})"},
      {"gallery", R"({})"},
      {"myDesigns", R"([{}, 5])"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " = " + c.value);
    EXPECT_FALSE(JsonValue<TesselSettings>::read(defaultJsonWith(c.name, c.value)));
  }
}

// Forgiveness depends on the type of the value. An unknown string becomes keys for a LeftSide and
// each for a TwoHandsQwerty, which also takes true as split and false as each, while the number 3
// fails both in the test above.
TEST(TesselSettings, SomeMembersReadForgivingly) {
  // Builds the expected record from the defaults plus one change. The whole record is compared, so
  // a case also proves that no other field moved.
  const auto with = [](auto change) {
    TesselSettings settings;
    change(settings);
    return settings;
  };
  const struct {
    const char* name;
    const char* value;
    TesselSettings expected;
  } cases[] = {
      {"leftSide", R"("sideways")", with([](auto& s) { s.leftSide = LeftSide::keys; })},
      {"leftSide", R"("buttons")", with([](auto& s) { s.leftSide = LeftSide::buttons; })},
      {"sideContent", R"("sparkle")", with([](auto& s) { s.sideContent = LeftSide::keys; })},
      {"twoHandsQwerty", R"(true)",
       with([](auto& s) { s.twoHandsQwerty = TwoHandsQwerty::split; })},
      {"twoHandsQwerty", R"(false)",
       with([](auto& s) { s.twoHandsQwerty = TwoHandsQwerty::each; })},
      {"twoHandsQwerty", R"("zigzag")",
       with([](auto& s) { s.twoHandsQwerty = TwoHandsQwerty::each; })},
      {"twoHandsQwerty", R"("wide")",
       with([](auto& s) { s.twoHandsQwerty = TwoHandsQwerty::wide; })},
      // Optional members that are null read as absent; unknown members are ignored.
      {"landscapeMetrics", R"(null)", with([](auto& s) { s.landscapeMetrics.reset(); })},
      {"feel", R"(null)", TesselSettings{}},
      {"swipeDirection", R"("any")", TesselSettings{}},
      // The engine switch's key before its rename is not read: the switch stays absent, which
      // reads as on, and the rest of the record loads.
      {"\x7a"
       "enzai",
       R"(false)", TesselSettings{}},
      // Looks and themes never fail the record.
      {"look", R"({"key":"nope","face":"heavy"})",
       with([](auto& s) { s.look = KeyLook{.face = KeyFace::heavy}; })},
      {"look", R"(5)", with([](auto& s) { s.look = KeyLook{}; })},
      {"theme", R"([])", with([](auto& s) { s.theme = KeyTheme{}; })},
      {"theme", R"({"draw":"glass"})",
       with([](auto& s) { s.theme = KeyTheme{.palette = "ame", .draw = DrawStyle::fill}; })},
      {"postureLayouts", R"({"closed":{"side":"up","keyScale":1.1}})", with([](auto& s) {
         // Inside a posture layout the unknown side is dropped and the valid scale beside it
         // survives, whereas the same "up" in the top-level panelSide fails the record.
         s.postureLayouts = PostureLayouts{{"closed", {.keyScale = 1.1}}};
       })},
      {"myDesigns", R"([{"id":"a","category":7}])", with([](auto& s) {
         // The numeric category falls back to "mine" and the id is kept; a list element that is no
         // object at all, like the 5 in the test above, still fails the record.
         s.myDesigns = std::vector<GalleryDesign>{{.id = "a", .category = "mine"}};
       })},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " = " + c.value);
    // A failed read holds no record and so differs from the expected one, which makes a separate
    // success check unnecessary.
    EXPECT_EQ(JsonValue<TesselSettings>::read(defaultJsonWith(c.name, c.value)), c.expected);
  }
}

} // namespace
} // namespace tessel
