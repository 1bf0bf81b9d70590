/*
 * Checks paths and deletion with real files in a temporary container, and the id list with a
 * MemorySuite. The fixture registers its container under the shared app group name and withdraws
 * it afterwards, so its tests do not lean on each other. The tests without the fixture cover a
 * missing container and the list, which needs no container.
 */
#include "TesselCore/appstate/PhraseImages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TesselCore/base/AppGroup.h"
#include "TesselCore/base/AtomicFile.h"
#include "TesselCore/base/MemorySuite.h"
#include "TesselCore/testing/TemporaryDirectory.h"

namespace tessel {
namespace {

using List = std::vector<std::string>;
namespace fs = std::filesystem;

// The app group's container in a temporary directory for the test's lifetime.
class PhraseImagesTest : public testing::Test {
protected:
  PhraseImagesTest() { AppGroupRegistry::shared().registerContainer(appGroup, container.path()); }
  // The registry is shared by the whole process, so the entry must not outlast the test. This body
  // runs before the member container is destroyed, which ends the registration first.
  ~PhraseImagesTest() override { AppGroupRegistry::shared().unregister(appGroup); }

  fs::path folder() const { return container.path() / "PhraseImages"; }

  test::TemporaryDirectory container;
};

TEST_F(PhraseImagesTest, FilesOfAnIdInTheContainerFolder) {
  EXPECT_EQ(PhraseImages::directory(), folder());
  EXPECT_EQ(PhraseImages::imageURL("x"), folder() / "x.png");
  EXPECT_EQ(PhraseImages::thumbURL("x"), folder() / "x-thumb.png");
  EXPECT_EQ(PhraseImages::imageURL("2F6A-91"), folder() / "2F6A-91.png");
}

TEST_F(PhraseImagesTest, IdsThatWouldNameAnotherFileGetNoUrl) {
  // The explicit length 3 keeps the NUL in the last id; built from the bare literal, the string
  // would end after "a" and be a valid id.
  for (const std::string& id :
       List{"", ".", "..", "../ClipboardHistory", "a/b", "a..b", std::string("a\0b", 3)}) {
    EXPECT_FALSE(PhraseImages::imageURL(id)) << id;
    EXPECT_FALSE(PhraseImages::thumbURL(id)) << id;
  }
}

TEST_F(PhraseImagesTest, RemoveDeletesBothFilesAndNothingElse) {
  for (const char* name : {"x.png", "x-thumb.png", "y.png"}) {
    ASSERT_TRUE(writeFileAtomically(folder(), name, "png"));
  }
  // This file lies one level above the folder, just where "../keep" with ".png" would lead if the
  // id were joined unchecked.
  ASSERT_TRUE(writeFileAtomically(container.path(), "keep.png", "png"));
  PhraseImages::remove("x");
  EXPECT_FALSE(fs::exists(folder() / "x.png"));
  EXPECT_FALSE(fs::exists(folder() / "x-thumb.png"));
  EXPECT_TRUE(fs::exists(folder() / "y.png"));
  // Missing files and unsafe ids: nothing happens, nothing is reported.
  PhraseImages::remove("x");
  PhraseImages::remove("missing");
  PhraseImages::remove("../keep");
  EXPECT_TRUE(fs::exists(container.path() / "keep.png"));
  EXPECT_TRUE(fs::exists(folder() / "y.png"));
}

TEST(PhraseImages, NoContainerNoFiles) {
  // Unregistering first makes the result independent of what other tests registered.
  AppGroupRegistry::shared().unregister(appGroup);
  EXPECT_FALSE(PhraseImages::directory());
  EXPECT_FALSE(PhraseImages::imageURL("x"));
  EXPECT_FALSE(PhraseImages::thumbURL("x"));
  PhraseImages::remove("x");
}

TEST(PhraseImages, IdsInTheSuite) {
  MemorySuite suite;
  EXPECT_EQ(PhraseImages::load(&suite), List{});
  EXPECT_EQ(PhraseImages::load(nullptr), List{});
  // The repeated "b" and the order must come back as they were, since save() neither sorts nor
  // drops duplicates.
  const List ids = {"b", "a", "b"};
  ASSERT_TRUE(PhraseImages::save(ids, &suite));
  EXPECT_EQ(PhraseImages::load(&suite), ids);
  EXPECT_FALSE(PhraseImages::save(ids, nullptr));
  // A single text under the key is not a list, so loading gives no ids rather than the one id "a".
  suite.set(PhraseImages::key, "a");
  EXPECT_EQ(PhraseImages::load(&suite), List{});
}

} // namespace
} // namespace tessel
