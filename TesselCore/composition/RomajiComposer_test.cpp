#include "TesselCore/composition/RomajiComposer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TesselCore/testing/FakeEngine.h"
#include "TesselCore/testing/FakeField.h"

namespace tessel {
namespace {

using RomajiConverter::Segment;
using Segments = std::vector<Segment>;

class RomajiComposerTest : public ::testing::Test {
protected:
  RomajiComposerTest()
      : sink(std::make_shared<test::FakeField>()), provider(std::make_shared<test::FakeEngine>()),
        manager(CompositionManager::create(sink, provider)), composer(manager) {
    sink->appends = true;
    manager->dateCandidates = false;
    manager->remembers = false;
  }

  void type(std::initializer_list<std::string_view> keys) {
    for (const std::string_view key : keys) {
      composer.type(key);
    }
  }

  std::shared_ptr<test::FakeField> sink;
  std::shared_ptr<test::FakeEngine> provider;
  std::shared_ptr<CompositionManager> manager;
  RomajiComposer composer;
};

TEST_F(RomajiComposerTest, PendingLettersStandAtTheEndOfTheReading) {
  composer.type("k");
  EXPECT_EQ(manager->reading(), "k");
  EXPECT_EQ(composer.pending(), "k");
  composer.type("a");
  EXPECT_EQ(manager->reading(), "か");
  EXPECT_EQ(composer.pending(), "");
  EXPECT_EQ(composer.segments(), (Segments{{"か", "ka"}}));

  EXPECT_TRUE(composer.deleteBackward());
  EXPECT_EQ(manager->reading(), "k");
  EXPECT_EQ(composer.pending(), "k");
  EXPECT_TRUE(composer.segments().empty());
  EXPECT_TRUE(composer.deleteBackward());
  EXPECT_EQ(manager->reading(), "");
  EXPECT_EQ(composer.pending(), "");
  EXPECT_FALSE(composer.deleteBackward());
}

TEST_F(RomajiComposerTest, ConvertsAcrossKeysAndDeletesSegmentByLetters) {
  type({"k", "y", "o", "u", "n", "n", "i", "t", "t", "e"});
  EXPECT_EQ(manager->reading(), "きょうんいって");
  EXPECT_EQ(
      composer.segments(),
      (Segments{
          {"きょ", "kyo"}, {"う", "u"}, {"ん", "nn"}, {"い", "i"}, {"っ", "t"}, {"て", "te"}}));
  // て goes back to t; っ has no letter left to keep; ん keeps one n.
  EXPECT_TRUE(composer.deleteBackward());
  EXPECT_EQ(manager->reading(), "きょうんいっt");
  EXPECT_TRUE(composer.deleteBackward());
  EXPECT_TRUE(composer.deleteBackward());
  EXPECT_EQ(manager->reading(), "きょうんい");
  EXPECT_TRUE(composer.deleteBackward());
  EXPECT_TRUE(composer.deleteBackward());
  EXPECT_EQ(manager->reading(), "きょうn");
  EXPECT_EQ(composer.pending(), "n");
  // A key of several letters converts with the pending ones.
  composer.type("ya");
  EXPECT_EQ(manager->reading(), "きょうにゃ");
}

TEST_F(RomajiComposerTest, UpperCaseInputIsTakenLiterally) {
  type({"k", "A"});
  EXPECT_EQ(manager->reading(), "kA");
  EXPECT_EQ(composer.pending(), "");
  EXPECT_EQ(composer.segments(), (Segments{{"k", "k"}, {"A", "A"}}));
  composer.type("KA");
  EXPECT_EQ(manager->reading(), "kAKA");
  // Deleting a literal segment leaves its letters but the last one pending.
  EXPECT_TRUE(composer.deleteBackward());
  EXPECT_EQ(manager->reading(), "kAK");
  EXPECT_EQ(composer.pending(), "K");
  // Pending letters convert whatever their case once a lower-case key follows.
  composer.type("a");
  EXPECT_EQ(manager->reading(), "kAか");
}

TEST_F(RomajiComposerTest, ForgetsWhatACommitTookAway) {
  type({"k", "a", "k"});
  EXPECT_EQ(manager->reading(), "かk");
  manager->commitAsIs();
  EXPECT_EQ(sink->text, "かk");
  EXPECT_EQ(manager->reading(), "");
  // The pending k went with the commit: a is a fresh あ, not the end of か.
  composer.type("a");
  EXPECT_EQ(manager->reading(), "あ");
  EXPECT_EQ(composer.segments(), (Segments{{"あ", "a"}}));

  manager->commitAsIs();
  EXPECT_FALSE(composer.deleteBackward());
  EXPECT_TRUE(composer.segments().empty());
}

TEST_F(RomajiComposerTest, ForgetsEverythingOnceACandidateIsSelected) {
  provider->table["か"] = {ConversionCandidate("化", 1, 0), ConversionCandidate("蚊", 1, 1)};
  type({"k", "a"});
  manager->selectNext();
  ASSERT_TRUE(manager->selectedIndex().has_value());
  // The delete is the caller's to make: the composer no longer owns the reading's end.
  EXPECT_FALSE(composer.deleteBackward());
  EXPECT_TRUE(composer.segments().empty());

  manager->selectNext();
  composer.type("k");
  EXPECT_EQ(manager->reading(), "かk");
  EXPECT_FALSE(manager->selectedIndex().has_value());
  EXPECT_EQ(composer.pending(), "k");
}

TEST_F(RomajiComposerTest, KeepsTheNewestSegmentsThatStillStandInTheReading) {
  type({"k", "a", "k", "i"});
  manager->replaceTail(2, "さき");
  EXPECT_TRUE(composer.deleteBackward());
  EXPECT_EQ(manager->reading(), "さk");
  EXPECT_TRUE(composer.segments().empty());

  // A reading that no longer ends with the pending letters drops them too.
  manager->replaceTail(1, "す");
  composer.type("a");
  EXPECT_EQ(manager->reading(), "さすあ");
  EXPECT_EQ(composer.segments(), (Segments{{"あ", "a"}}));
}

TEST_F(RomajiComposerTest, KeepsAtMostTheNewestSegments) {
  for (int typed = 0; typed < 70; ++typed) {
    composer.type(typed % 2 == 0 ? "a" : "i");
  }
  ASSERT_EQ(composer.segments().size(), RomajiComposer::segmentLimit);
  EXPECT_EQ(composer.segments().back(), (Segment{"い", "i"}));
  composer.reset();
  EXPECT_TRUE(composer.segments().empty());
  EXPECT_FALSE(composer.deleteBackward());
}

TEST(RomajiComposer, WithoutACompositionIgnoresKeys) {
  RomajiComposer composer(nullptr);
  composer.type("ka");
  EXPECT_TRUE(composer.segments().empty());
  EXPECT_FALSE(composer.deleteBackward());
}

} // namespace
} // namespace tessel
