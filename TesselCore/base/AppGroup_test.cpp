/*
 * Checks what the registry resolves a group to: nothing when unregistered, a FileSuite inside the
 * container, or an explicit suite, which takes precedence. Apart from the test of shared(), each
 * test makes its own registry, so registrations do not carry over from one to another. Containers
 * are real temporary directories, since a FileSuite puts its values on disk.
 */
#include "TesselCore/base/AppGroup.h"
#include "TesselCore/testing/FileModes.h"
#include "TesselCore/testing/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "TesselCore/base/FileSuite.h"
#include "TesselCore/base/MemorySuite.h"

namespace tessel {
namespace {

using test::permissionsOf;
using test::TemporaryDirectory;
using test::UmaskGuard;

namespace fs = std::filesystem;
using namespace std::string_literals;

// Returns an empty path both for a null suite and for one that is not a FileSuite, as dynamic_cast
// yields null in either case.
fs::path suiteFilePath(const PreferenceSuite* suite) {
  const auto* file = dynamic_cast<const FileSuite*>(suite);
  return file ? file->path() : fs::path();
}

TEST(AppGroup, AnUnregisteredGroupHasNoStorage) {
  AppGroupRegistry registry;
  const TemporaryDirectory directory;
  // Registers a different group first, so the lookups below miss in a map that is not empty.
  registry.registerContainer("group.other", directory.path());
  EXPECT_EQ(registry.container(appGroup), std::nullopt);
  EXPECT_EQ(registry.suite(appGroup), nullptr);

  registry.registerContainer(appGroup, directory.path());
  registry.unregister(appGroup);
  EXPECT_EQ(registry.container(appGroup), std::nullopt);
  EXPECT_EQ(registry.suite(appGroup), nullptr);
  EXPECT_EQ(registry.container("group.other"), directory.path());
}

TEST(AppGroup, AContainerGivesAFileSuiteWhoseValuesPersist) {
  const TemporaryDirectory directory;
  // Spelled out rather than built from appGroup, so a changed group name or directory layout,
  // which would leave stored preferences behind, fails here.
  const fs::path expectedFile =
      directory.path() / "Library" / "Preferences" / "group.com.lumbrett.tessel.json";
  AppGroupRegistry registry;
  registry.registerContainer(appGroup, directory.path());
  EXPECT_EQ(registry.container(appGroup), directory.path());

  const auto suite = registry.suite(appGroup);
  ASSERT_NE(suite, nullptr);
  EXPECT_EQ(suiteFilePath(suite.get()), expectedFile);
  EXPECT_EQ(registry.suite(appGroup), suite) << "one suite per group, reused";
  ASSERT_TRUE(suite->set("layout", "qwerty"));
  EXPECT_EQ(registry.suite(appGroup)->string("layout"), "qwerty");
  EXPECT_TRUE(fs::exists(expectedFile));

  // A registry that starts afresh, as the next launch would, finds the value on disk.
  AppGroupRegistry relaunched;
  // The first registry and its suite are still alive, so the value has to be in the file once set
  // has returned, not merely when the suite is destroyed.
  relaunched.registerContainer(appGroup, directory.path());
  ASSERT_NE(relaunched.suite(appGroup), nullptr);
  EXPECT_EQ(relaunched.suite(appGroup)->string("layout"), "qwerty");
}

TEST(AppGroup, AnotherContainerMovesTheSuiteWithIt) {
  const TemporaryDirectory first;
  const TemporaryDirectory second;
  AppGroupRegistry registry;
  registry.registerContainer(appGroup, first.path());
  // This lookup makes the registry cache a suite for the first container; without it the second
  // registration would have nothing to drop.
  ASSERT_TRUE(registry.suite(appGroup)->set("k", 1));

  registry.registerContainer(appGroup, second.path());
  const auto suite = registry.suite(appGroup);
  ASSERT_NE(suite, nullptr);
  // Three steps up from Library/Preferences/<group>.json is the container itself.
  EXPECT_EQ(suiteFilePath(suite.get()).parent_path().parent_path().parent_path(), second.path());
  EXPECT_EQ(suite->value("k"), std::nullopt);
}

TEST(AppGroup, AnExplicitSuiteComesBeforeTheContainer) {
  const TemporaryDirectory directory;
  AppGroupRegistry registry;
  const auto memory = std::make_shared<MemorySuite>();
  registry.registerContainer(appGroup, directory.path());
  registry.registerSuite(appGroup, memory);
  EXPECT_EQ(registry.suite(appGroup), memory);
  // Registering a container resets only the suite derived from the old one, not the one registered
  // explicitly.
  registry.registerContainer(appGroup, directory.path());
  EXPECT_EQ(registry.suite(appGroup), memory) << "a new container keeps the explicit suite";

  // A suite alone, without a container.
  registry.registerSuite("group.memory-only", memory);
  EXPECT_EQ(registry.suite("group.memory-only"), memory);
  EXPECT_EQ(registry.container("group.memory-only"), std::nullopt);

  // The container has to go together with the suite, or the lookup would fall back to a FileSuite
  // in it.
  registry.unregister(appGroup);
  EXPECT_EQ(registry.suite(appGroup), nullptr);
}

TEST(AppGroup, AGroupNameThatIsNoFileNameGetsNoFileSuite) {
  const TemporaryDirectory directory;
  AppGroupRegistry registry;
  // The s suffix keeps the zero byte inside "a\0b"; a plain literal turned into a string would end
  // there. "ends." is refused only after ".json" is added, which puts two dots in a row.
  for (const auto& group : {"../escape"s, "a/b"s, "a\0b"s, ""s, "ends."s}) {
    registry.registerContainer(group, directory.path());
    // The container stays registered under such a name; only the suite is withheld.
    EXPECT_EQ(registry.container(group), directory.path()) << testing::PrintToString(group);
    EXPECT_EQ(registry.suite(group), nullptr) << testing::PrintToString(group);
  }
}

TEST(AppGroup, ConcurrentLookupsShareOneSuite) {
  const TemporaryDirectory directory;
  AppGroupRegistry registry;
  registry.registerContainer(appGroup, directory.path());
  // Sized before the threads start, because they hold references to the slots and growing the
  // vector would invalidate them. Each thread writes its own slot, so the slots need no lock.
  std::vector<std::shared_ptr<PreferenceSuite>> found(8);
  std::vector<std::thread> threads;
  for (auto& slot : found) {
    threads.emplace_back([&registry, &slot] { slot = registry.suite(appGroup); });
  }
  // All threads must finish before the slots are read, and destroying a std::thread that is still
  // joinable would terminate the program.
  for (auto& thread : threads) {
    thread.join();
  }
  ASSERT_NE(found.front(), nullptr);
  for (const auto& suite : found) {
    EXPECT_EQ(suite, found.front());
  }
}

TEST(AppGroup, SharedIsOneRegistry) {
  EXPECT_EQ(&AppGroupRegistry::shared(), &AppGroupRegistry::shared());
}

} // namespace
} // namespace tessel
