/*
 * Checks the stored form of the settings backup from three sides: the smallest object that reads,
 * objects that must be refused, and a full backup that survives a round trip. The refused ones are
 * made by spoiling a copy of the smallest object in one place, so a failure points to that member.
 */
#include "TesselCore/geometry/IPhoneSizeFit.h"

#include <gtest/gtest.h>

#include "TesselCore/testing/JsonPrinters.h"

namespace tessel::IPhoneSizeFit {
namespace {

// Holds just the four required members; dropping any of them must make reading fail.
const Json minimalBackup = Json::parse(R"({
  "metrics": {"sideKeyWidth": 56, "centerKeyWidth": 72, "keyHeight": 49, "gap": 6},
  "rightMargin": 4, "bottomMargin": 4, "preset": "oneHand"})");

TEST(IPhoneSizeFitBackup, ReadsTheRequiredMembersAloneWithOptionalsAbsent) {
  const auto backup = JsonValue<Backup>::read(minimalBackup);
  ASSERT_TRUE(backup);
  EXPECT_EQ(*backup, (Backup{.metrics = {56, 72, 49, 6},
                             .rightMargin = 4,
                             .bottomMargin = 4,
                             .preset = Preset::oneHand}));
}

TEST(IPhoneSizeFitBackup, FailsWithoutARequiredMemberOrWithAnUndecodableOne) {
  for (const char* name : {"metrics", "rightMargin", "bottomMargin", "preset"}) {
    SCOPED_TRACE(name);
    Json json = minimalBackup;
    json.erase(name);
    EXPECT_FALSE(JsonValue<Backup>::read(json));
  }
  // Optional members appear here too: being optional excuses absence, not a wrong type, an unknown
  // name or an incomplete object.
  const struct {
    const char* name;
    const char* value;
  } bad[] = {
      {"preset", R"("twoThumbs")"},
      {"metrics", R"({"sideKeyWidth":56,"centerKeyWidth":72,"keyHeight":49})"},
      {"landscapeMetrics", R"({"sideKeyWidth":56})"},
      {"panelSide", R"("up")"},
      {"positionIsOpen", R"("yes")"},
      {"otherPosition", R"({"side":"left"})"},
      {"otherPosition", R"({"side":"middle","margin":4})"},
      {"fullWidthOpen", R"(0)"},
      {"postureLayouts", R"({"closed":[]})"},
      {"postureLayouts", R"([])"},
  };
  for (const auto& c : bad) {
    SCOPED_TRACE(std::string(c.name) + " " + c.value);
    Json json = minimalBackup;
    json[c.name] = Json::parse(c.value);
    EXPECT_FALSE(JsonValue<Backup>::read(json));
  }
}

TEST(IPhoneSizeFitBackup, WritesAndReadsBackEveryField) {
  // Every optional is set, and false is used once, so that a writer that skips false values would
  // be caught.
  const Backup full{
      .metrics = {72.4, 72.57, 47.9, 6.1},
      .landscapeMetrics = KeyMetrics{72.4, 72.57, 46, 6.1},
      .rightMargin = 7.38,
      .bottomMargin = 14,
      .panelSide = PanelSide::left,
      .positionIsOpen = true,
      .otherPosition = PanelPosition{PanelSide::right, 3.5},
      .fullWidthClosed = false,
      .fullWidthOpen = true,
      .postureLayouts = PostureLayouts{{"openPortrait", PostureLayout{.keyScale = 0.93}}},
      .preset = Preset::custom,
  };
  const auto text = encodeJson(full);
  ASSERT_TRUE(text);
  // Counting the members shows that none of the eleven fields was left out.
  EXPECT_EQ(Json::parse(*text).size(), 11u);
  EXPECT_EQ(decodeJson<Backup>(*text), full);
}

} // namespace
} // namespace tessel::IPhoneSizeFit
