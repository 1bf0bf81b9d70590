/*
 * Checks the colour memory against an in-memory preference store, looking both at the colour it
 * returns and at the raw value left behind. The second view matters because reading must not
 * change the store, and remembering must replace one entry without losing the others.
 */
#include "TesselCore/look/BodyColorMemory.h"

#include <gtest/gtest.h>

#include "TesselCore/base/MemorySuite.h"
#include "TesselCore/geometry/ModelTable.h"

namespace tessel {
namespace {

// The memory shares the suite, so a test can plant a raw value and read it back through `memory`.
// `suite` must stay declared first, because `memory` is built from it.
class BodyColorMemoryTest : public ::testing::Test {
protected:
  std::shared_ptr<MemorySuite> suite = std::make_shared<MemorySuite>();
  BodyColorMemory memory{suite};

  // Empty when the key was never written, which tells a refused write from a written empty
  // dictionary.
  std::optional<PreferenceValue> stored() const { return suite->value(BodyColorMemory::key); }
};

// Walks every ModelKind, so a model added later is covered too.
TEST_F(BodyColorMemoryTest, NothingStoredGivesEveryModelItsFirstColour) {
  for (const auto model : allCases<ModelKind>()) {
    SCOPED_TRACE(toRaw(model));
    EXPECT_EQ(memory.color(model), ModelTable::spec(model).colors.front());
  }
  EXPECT_EQ(memory.color(ModelKind::duo).id, "nightSky");
}

// The second choice for duo replaces its entry, while the one for iphone18 stays.
TEST_F(BodyColorMemoryTest, RemembersPerModel) {
  memory.remember("starWhite", ModelKind::duo);
  EXPECT_EQ(memory.color(ModelKind::duo).id, "starWhite");
  EXPECT_EQ(stored(), PreferenceValue(PreferenceDictionary{{"duo", "starWhite"}}));
  EXPECT_EQ(memory.color(ModelKind::iphone18).id, "silver");

  memory.remember("black", ModelKind::iphone18);
  memory.remember("nightSky", ModelKind::duo);
  EXPECT_EQ(stored(),
            PreferenceValue(PreferenceDictionary{{"duo", "nightSky"}, {"iphone18", "black"}}));
  EXPECT_EQ(memory.color(ModelKind::iphone18).id, "black");
  EXPECT_EQ(memory.color(ModelKind::duo).id, "nightSky");
}

// An id is checked against the given model only, so a colour that belongs to another phone is
// refused.
TEST_F(BodyColorMemoryTest, AnIdOfNoColourOfTheModelWritesNothing) {
  memory.remember("starWhite", ModelKind::iphone17); // the foldable's colour
  EXPECT_EQ(stored(), std::nullopt);
  memory.remember("StarWhite", ModelKind::duo); // ids compare exactly
  EXPECT_EQ(stored(), std::nullopt);

  // A refused id must also leave an existing dictionary untouched, including the earlier choice
  // for the same model.
  const PreferenceValue before = PreferenceDictionary{{"duo", "starWhite"}, {"x", "y"}};
  suite->set(BodyColorMemory::key, before);
  memory.remember("gold", ModelKind::duo);
  EXPECT_EQ(stored(), before);
}

// An unknown id falls back on reading only, so the entry is still there should the model table
// come to list that id.
TEST_F(BodyColorMemoryTest, StaleIdsReadAsTheFirstColourAndStayStored) {
  const PreferenceValue before =
      PreferenceDictionary{{"duo", "retired"}, {"iphoneAir", "skyBlue"}, {"future", "x"}};
  suite->set(BodyColorMemory::key, before);
  EXPECT_EQ(memory.color(ModelKind::duo).id, "nightSky");
  EXPECT_EQ(memory.color(ModelKind::iphoneAir).id, "skyBlue");
  EXPECT_EQ(stored(), before);

  // Remembering for another model keeps every other entry, unknown ones included.
  memory.remember("white", ModelKind::iphone17);
  EXPECT_EQ(
      stored(),
      PreferenceValue(PreferenceDictionary{
          {"duo", "retired"}, {"future", "x"}, {"iphone17", "white"}, {"iphoneAir", "skyBlue"}}));
}

// In the first case duo's "starWhite" is valid by itself, yet the number beside it voids the whole
// dictionary, so duo reads as "nightSky".
TEST_F(BodyColorMemoryTest, AValueThatIsNotADictionaryOfTextsCountsAsNone) {
  const struct {
    const char* name;
    PreferenceValue value;
  } cases[] = {
      {"a number among texts", PreferenceDictionary{{"duo", "starWhite"}, {"iphone17", 3}}},
      {"a nested dictionary", PreferenceDictionary{{"duo", PreferenceDictionary{}}}},
      {"a text", "starWhite"},
      {"a list", toPreferenceList({"duo", "starWhite"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case plants its value afresh, because the remember call below overwrites the one
    // before.
    suite->set(BodyColorMemory::key, c.value);
    EXPECT_EQ(memory.color(ModelKind::duo).id, "nightSky");
    EXPECT_EQ(memory.color(ModelKind::iphone17).id, "black");
    // The next choice replaces the stored value as a whole.
    memory.remember("white", ModelKind::iphone17);
    EXPECT_EQ(stored(), PreferenceValue(PreferenceDictionary{{"iphone17", "white"}}));
  }
}

// With a null store remember returns early and color falls through to the model's first colour.
TEST(BodyColorMemory, WithoutAStoreRemembersNothing) {
  const BodyColorMemory memory(nullptr);
  memory.remember("starWhite", ModelKind::duo);
  EXPECT_EQ(memory.color(ModelKind::duo).id, "nightSky");
}

} // namespace
} // namespace tessel
