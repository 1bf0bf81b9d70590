#include "Quillon/platform/linux/KeyFolderLock.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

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

TEST(KeyFolderLock, WhereTheFolderCannotBeMadeTheNearestFolderAboveStandsIn) {
  const TemporaryDirectory home;
  // A file where a folder would have to be made (as a home that cannot be written, also for
  // root, whom permissions do not stop).
  const fs::path file = home.file("plain", "not a folder");
  std::optional<KeyFolderLock> first = KeyFolderLock::take(file / "Quillon");
  ASSERT_EQ(first->outcome(), Outcome::held);
  EXPECT_EQ(first->lockedFolder(), home.path());
  EXPECT_NE(first->error(), 0) << "why the key's folder could not be made";
  EXPECT_EQ(KeyFolderLock::take(file / "Quillon").outcome(), Outcome::heldElsewhere)
      << "a second app of that home";
  first.reset();
  EXPECT_EQ(KeyFolderLock::take(file / "Quillon").outcome(), Outcome::held);

  // A folder that is not this user's (as / or /tmp) stands in for no home.
  constexpr uid_t nobody = 65534;
  ASSERT_EQ(::chown(home.path().c_str(), nobody, nobody), 0);
  EXPECT_EQ(KeyFolderLock::take(file / "Quillon").outcome(), Outcome::failed);
}

TEST(KeyFolderLock, AnExistingFolderOfTheUsersBecomesOwnerOnly) {
  const TemporaryDirectory home;
  const fs::path own = home.path() / "own";
  const fs::path others = home.path() / "others";
  for (const fs::path& folder : {own, others}) {
    ASSERT_TRUE(fs::create_directory(folder));
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
  }
  // Nobody's folder, which this user may not make its own.
  constexpr uid_t nobody = 65534;
  ASSERT_EQ(::chown(others.c_str(), nobody, nobody), 0);

  const KeyFolderLock ownLock = KeyFolderLock::take(own);
  ASSERT_EQ(ownLock.outcome(), Outcome::held);
  EXPECT_EQ(permissionsOf(own), 0700U);
  EXPECT_EQ(ownLock.modeError(), 0);

  const KeyFolderLock othersLock = KeyFolderLock::take(others);
  ASSERT_EQ(othersLock.outcome(), Outcome::held);
  EXPECT_EQ(permissionsOf(others), 0755U) << "left as it is";
  EXPECT_EQ(othersLock.modeError(), EPERM);
}

} // namespace
} // namespace quillon
