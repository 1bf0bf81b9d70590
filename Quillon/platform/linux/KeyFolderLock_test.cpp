#include "Quillon/platform/linux/KeyFolderLock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "TesselCore/testing/FileModes.h"
#include "TesselCore/testing/TemporaryDirectory.h"

namespace quillon {
namespace {

using Outcome = KeyFolderLock::Outcome;
using tessel::test::permissionsOf;
using tessel::test::TemporaryDirectory;
namespace fs = std::filesystem;

TEST(KeyFolderLock, OneHolderAtATimeUntilItGoes) {
  const TemporaryDirectory home;
  const fs::path folder = home.path() / "share" / "Quillon";
  std::optional<KeyFolderLock> first = KeyFolderLock::take(folder);
  ASSERT_EQ(first->outcome(), Outcome::held);
  EXPECT_EQ(permissionsOf(folder), 0700U) << "made like the key's folder";
  // A second app, as another open of the folder stands for: flock tells them apart also within
  // one process.
  EXPECT_EQ(KeyFolderLock::take(folder).outcome(), Outcome::heldElsewhere);
  EXPECT_EQ(KeyFolderLock::take(folder).outcome(), Outcome::heldElsewhere);
  EXPECT_EQ(KeyFolderLock::take(home.path() / "other").outcome(), Outcome::held)
      << "another home's folder";

  first.reset();
  EXPECT_EQ(KeyFolderLock::take(folder).outcome(), Outcome::held);
}

TEST(KeyFolderLock, AFolderThatCannotBeMadeFails) {
  const TemporaryDirectory home;
  const fs::path file = home.file("plain", "not a folder");
  const KeyFolderLock lock = KeyFolderLock::take(file / "Quillon");
  EXPECT_EQ(lock.outcome(), Outcome::failed);
  EXPECT_NE(lock.error(), 0);
  EXPECT_EQ(KeyFolderLock::take(file).outcome(), Outcome::failed) << "a file, not a folder";
}

} // namespace
} // namespace quillon
