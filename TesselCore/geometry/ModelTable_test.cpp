/*
 * Checks the phone table, the bezels derived from it, the raw names of the models and the
 * detection of the current one. Most tests walk a list of cases under SCOPED_TRACE, so that a
 * failure names its case. The last test changes the process environment, which all code in the
 * process shares, and puts the simulator variable back afterwards.
 */
#include "TesselCore/geometry/ModelTable.h"

#include <string>

#include <gtest/gtest.h>

#include "TesselCore/geometry/ModelDetector.h"

namespace tessel {
namespace {

TEST(ModelTable, HoldsOneRowPerModelUnderItsKind) {
  // Stops the test at once if a row is missing or was dropped as a duplicate.
  ASSERT_EQ(ModelTable::all().size(), allCases<ModelKind>().size());
  for (const ModelKind kind : allCases<ModelKind>()) {
    SCOPED_TRACE(std::string(toRaw(kind)));
    const ModelSpec& row = ModelTable::spec(kind);
    // spec() answers an unknown kind with the 18 Pro's row, so the row's own kind has to be
    // compared to notice a missing one.
    EXPECT_EQ(row.kind, kind);
    EXPECT_FALSE(row.colors.empty());
    EXPECT_FALSE(row.source.empty());
    // Only the foldable has an open body and an inner screen.
    EXPECT_EQ(row.openBody.has_value(), kind == ModelKind::duo);
    EXPECT_EQ(row.innerScreen.has_value(), kind == ModelKind::duo);
  }
  const ModelSpec& duo = ModelTable::spec(ModelKind::duo);
  EXPECT_EQ(duo.screen, (ModelSpec::SizePt{466, 678}));
  EXPECT_EQ(duo.innerScreen, (ModelSpec::SizePt{951, 669}));
  EXPECT_EQ(duo.camera, (ModelSpec::Camera{418, 47.67, 37, 37}));
  EXPECT_EQ(duo.buttons.size(), 4u);
  // Field-by-field equality on exact doubles works because both sides come from the same literals,
  // without arithmetic.
  EXPECT_EQ(duo.buttons[0], (ModelSpec::Button{ModelSpec::Button::Edge::top, 132.45, 9.5}));
  EXPECT_EQ(duo.colors[1], (ModelSpec::BodyColor{"starWhite", 0xE9E6E0, 0xF3F0EA}));
  const ModelSpec& air = ModelTable::spec(ModelKind::iphoneAir);
  EXPECT_EQ(air.screen, (ModelSpec::SizePt{420, 912}));
  EXPECT_EQ(air.camera, (ModelSpec::Camera{210, 29.7, 126, 37.3}));
  // Both rows take their buttons from the same helper, so the whole lists must match.
  EXPECT_EQ(air.buttons, ModelTable::spec(ModelKind::iphone17).buttons);
  // The 18 repeats the 18 Pro's measurements until its own are known, and no device is one.
  const ModelSpec& iphone18 = ModelTable::spec(ModelKind::iphone18);
  const ModelSpec& iphone18Pro = ModelTable::spec(ModelKind::iphone18Pro);
  EXPECT_EQ(iphone18.body, iphone18Pro.body);
  EXPECT_EQ(iphone18.screen, iphone18Pro.screen);
  EXPECT_TRUE(iphone18.identifiers.empty());
  EXPECT_EQ(iphone18.colors.front().id, "silver");
}

// The closed foldable counts without its hinge: (82.3 × 678 - 117.8 × 466) / (2 × (678 - 466)) =
// 904.6 / 424, about 2.1335.
TEST(ModelTable, BezelsFromBodyAndScreen) {
  const struct {
    ModelKind kind;
    double bezel;
    std::optional<double> innerBezel;
  } cases[] = {
      {ModelKind::duo, 2.1335, 3.3872},
      {ModelKind::iphone17, 2.4913, std::nullopt},
      {ModelKind::iphone17Pro, 2.6913, std::nullopt},
      {ModelKind::iphone18, 2.6913, std::nullopt},
      {ModelKind::iphone18Pro, 2.6913, std::nullopt},
      {ModelKind::iphoneAir, 2.5634, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(toRaw(c.kind)));
    const ModelSpec& phone = ModelTable::spec(c.kind);
    // The expected values are rounded to four decimals, so the tolerance is half a unit of the
    // last one.
    EXPECT_NEAR(phone.bezel(), c.bezel, 5e-5);
    // Must stop the test on a mismatch, since the lines below dereference the measured value.
    ASSERT_EQ(phone.innerBezel().has_value(), c.innerBezel.has_value());
    if (c.innerBezel) {
      EXPECT_NEAR(*phone.innerBezel(), *c.innerBezel, 5e-5);
    }
  }
  // Compared exactly: the constant is the double that the subtraction yields, which is not the
  // double nearest to 1.8.
  EXPECT_EQ(ModelSpec::duoHinge, 84.1 - 82.3);
}

// A wrong capital or a number reads as absent; unlike LeftSide, no unknown text is turned into a
// default.
TEST(ModelKind, ReadsOnlyItsExactRawNames) {
  EXPECT_EQ(decodeJson<ModelKind>(R"("iphone17")"), ModelKind::iphone17);
  EXPECT_EQ(decodeJson<ModelKind>(R"("iPhone17")"), std::nullopt);
  EXPECT_EQ(decodeJson<ModelKind>(R"("iphone17pro")"), std::nullopt);
  EXPECT_EQ(decodeJson<ModelKind>("3"), std::nullopt);
  EXPECT_EQ(encodeJson(ModelKind::iphoneAir), R"("iphoneAir")");
}

// Whole-string comparison: a different first letter, a trailing blank or an empty text matches no
// row and gives the fallback, the 18 Pro.
TEST(ModelDetector, KindFromTheExactIdentifier) {
  const struct {
    const char* identifier;
    ModelKind kind;
  } cases[] = {
      {"iPhone18,2", ModelKind::iphone17Pro},  {"iPhone18,1", ModelKind::iphone17Pro},
      {"iPhone19,4", ModelKind::duo},          {"iPhone18,3", ModelKind::iphone17},
      {"iPhone18,4", ModelKind::iphoneAir},    {"iPhone19,3", ModelKind::iphone18Pro},
      {"iPhone18,5", ModelKind::iphone18Pro}, // listed by no row
      {"iphone18,1", ModelKind::iphone18Pro}, // another case
      {"iPhone18,1 ", ModelKind::iphone18Pro}, {"", ModelKind::iphone18Pro},
      {"x86_64", ModelKind::iphone18Pro},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.identifier);
    EXPECT_EQ(ModelDetector::kind(c.identifier), c.kind);
  }
}

TEST(ModelDetector, SimulatorVariableOverridesTheMachineUnlessEmpty) {
  using Environment = ModelDetector::Environment;
  // With an empty environment this is whatever the system running the test reports, so the cases
  // below expect this value, not a fixed one.
  const std::string machine = ModelDetector::currentIdentifier({});
  EXPECT_FALSE(machine.empty());
  const struct {
    const char* name;
    Environment environment;
    std::string identifier;
    ModelKind kind;
  } cases[] = {
      {"listed",
       {{"SIMULATOR_MODEL_IDENTIFIER", "iPhone18,4"}},
       "iPhone18,4",
       ModelKind::iphoneAir},
      {"lower case",
       {{"SIMULATOR_MODEL_IDENTIFIER", "iphone18,4"}},
       "iphone18,4",
       ModelKind::iphone18Pro},
      {"empty", {{"SIMULATOR_MODEL_IDENTIFIER", ""}}, machine, ModelDetector::kind(machine)},
      {"other variables", {{"HOME", "/root"}}, machine, ModelDetector::kind(machine)},
  };
  // The lower-case name shows the two steps apart: the identifier is handed on unchanged, and only
  // the lookup in kind() falls back.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string identifier = ModelDetector::currentIdentifier(c.environment);
    EXPECT_EQ(identifier, c.identifier);
    EXPECT_EQ(ModelDetector::kind(identifier), c.kind);
  }
}

TEST(ModelDetector, CurrentReadsTheProcessEnvironment) {
  const char* saved = std::getenv("SIMULATOR_MODEL_IDENTIFIER");
  // Copied into a string because the pointer from getenv may no longer be valid once the variable
  // is changed.
  const std::string previous = saved ? saved : "";
  setenv("SIMULATOR_MODEL_IDENTIFIER", "iPhone19,4", 1);
  // The foldable is not the fallback model, so this result can only come from the variable.
  EXPECT_EQ(ModelDetector::current(), ModelKind::duo);
  unsetenv("SIMULATOR_MODEL_IDENTIFIER");
  // A build machine's processor ("x86_64", "aarch64") names no phone.
  EXPECT_EQ(ModelDetector::current(), ModelDetector::kind(ModelDetector::currentIdentifier({})));
  // Restores the earlier value, even an empty one; if the variable was not set, it is already back
  // to that state.
  if (saved) {
    setenv("SIMULATOR_MODEL_IDENTIFIER", previous.c_str(), 1);
  }
}

} // namespace
} // namespace tessel
