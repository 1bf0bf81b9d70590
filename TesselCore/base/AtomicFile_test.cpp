/*
 * Checks the atomic writer on real directories by writing through it and then comparing file
 * contents, permission bits and the set of paths that remain. Comparing the full set means that a
 * stray temporary file or an unexpected directory fails a test, even where the call's result was
 * right. The umask and the file size limit belong to the whole process, so guard objects change
 * them for one scope. The last test plants leftover files by hand, since a finished write leaves
 * none to remove.
 */
#include "TesselCore/base/AtomicFile.h"
#include "TesselCore/base/FileContents.h"
#include "TesselCore/testing/FileModes.h"
#include "TesselCore/testing/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

namespace tessel {
namespace {

using test::permissionsOf;
using test::TemporaryDirectory;
using test::UmaskGuard;

namespace fs = std::filesystem;
using namespace std::string_literals;

// Every entry below the directory, as paths relative to it.
std::set<std::string> entriesBelow(const fs::path& directory) {
  std::set<std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(directory)) {
    // fs::relative resolves symbolic links in both paths, so a link is inserted under its target's
    // name and merges with the target's own entry.
    entries.insert(fs::relative(entry.path(), directory).string());
  }
  return entries;
}

TEST(AtomicFileNames, SafeNamesStayInsideTheirDirectory) {
  // "..." and "x..y" are refused for the ".." inside them. The s suffix keeps the bytes from the
  // NUL on; as a plain literal, "a\0b" would arrive as "a", a safe name.
  const std::vector<std::string> unsafe = {
      "", ".", "..", "a/b", "/", "/etc", "../x", "x/..", "x..y", "...", "a\0b"s, "\0"s,
  };
  for (const auto& name : unsafe) {
    EXPECT_FALSE(isSafeFileName(name)) << testing::PrintToString(name);
  }
  // Single dots are fine wherever they stand, as in ".a.", and so is a lone space.
  const std::vector<std::string> safe = {"a",    ".hidden", "a.b", "prefs.json",
                                         "名前", " ",       "-",   ".a."};
  for (const auto& name : safe) {
    EXPECT_TRUE(isSafeFileName(name)) << name;
  }
}

TEST(AtomicFileNames, UnsafeNamesWriteNothing) {
  const TemporaryDirectory directory;
  // Never created here, so the empty set at the end also shows that a refused name does not create
  // its directory.
  const fs::path into = directory.path() / "into";
  for (const auto& name : {""s, "."s, ".."s, "a/b"s, "../x"s, "a\0b"s, "x..y"s}) {
    EXPECT_FALSE(writeFileAtomically(into, name, "contents")) << testing::PrintToString(name);
  }
  // The path form checks its last component the same way.
  for (const auto& path : {into / "..", into / ".", into / "", into / "x..y"}) {
    // Appending "" leaves a trailing separator, which makes the last component empty.
    EXPECT_FALSE(writeFileAtomically(path, "contents")) << path;
  }
  EXPECT_EQ(entriesBelow(directory.path()), std::set<std::string>{});
}

TEST(AtomicFileWrites, WritesOwnerOnlyFilesIntoNewOwnerOnlyDirectories) {
  // The modes hold under a permissive umask and under one that would take owner bits away.
  for (const mode_t mask : {0000, 0277}) {
    SCOPED_TRACE(testing::Message() << "umask " << std::oct << mask);
    // Under 0277 creation modes alone would give 0600 & ~0277 = 0400 for the file and 0500 for the
    // directories, so the modes expected below need more than the mode passed at creation.
    const UmaskGuard umask(mask);
    const TemporaryDirectory directory;
    const fs::path target = directory.path() / "new" / "deeper";
    // Holds a NUL and a byte that is not UTF-8. The space after \xff ends the hex escape, which
    // would otherwise take in the "e" of "end".
    const std::string binary = "line\n\0\xff end"s;

    ASSERT_TRUE(writeFileAtomically(target, "file", binary));
    EXPECT_EQ(readFile(target / "file").bytesIfRead(), binary);
    EXPECT_EQ(permissionsOf(target / "file"), 0600U);
    EXPECT_EQ(permissionsOf(directory.path() / "new"), 0700U);
    EXPECT_EQ(permissionsOf(target), 0700U);

    // The path form, this time over an existing file, whose replacement must have the owner-only
    // mode as well.
    ASSERT_TRUE(writeFileAtomically(target / "file", "replaced"));
    EXPECT_EQ(readFile(target / "file").bytesIfRead(), "replaced");
    EXPECT_EQ(permissionsOf(target / "file"), 0600U);
    // Only the file itself: no temporary file is left behind.
    EXPECT_EQ(entriesBelow(directory.path()),
              (std::set<std::string>{"new", "new/deeper", "new/deeper/file"}));
  }
}

TEST(AtomicFileWrites, ExistingDirectoriesKeepTheirMode) {
  const TemporaryDirectory directory;
  fs::create_directory(directory.path() / "shared");
  // Set explicitly because the mode create_directory gives depends on the umask.
  fs::permissions(directory.path() / "shared", fs::perms(0755));
  ASSERT_TRUE(writeFileAtomically(directory.path() / "shared", "file", "x"));
  EXPECT_EQ(permissionsOf(directory.path() / "shared"), 0755U);
}

// Lowers the limit on the size of files this process writes, so that writing the temporary
// file fails: unlike permission bits, this limit holds for root too.
class FileSizeLimit {
public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    // Exceeding the limit raises SIGXFSZ, which would end the process.
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The hard limit stays, so the destructor can raise the soft
    // one again without privileges.
    rlimit lowered = previous_;
    lowered.rlim_cur = bytes;
    active_ = ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    // Comes after the limit is back, so SIGXFSZ stays ignored for as long as the low limit holds.
    std::signal(SIGXFSZ, previousHandler_);
  }
  bool active() const { return active_; }

private:
  // The limit and the SIGXFSZ handler found by the constructor, kept for the destructor to put
  // back.
  rlimit previous_{};
  void (*previousHandler_)(int) = nullptr;
  // Stays false when setrlimit refuses, which lets the test skip instead of expecting a failure
  // that would not come.
  bool active_ = false;
};

TEST(AtomicFileWrites, AFailedWriteLeavesTheEarlierFileAsItWas) {
  const TemporaryDirectory directory;
  ASSERT_TRUE(writeFileAtomically(directory.path(), "file", "earlier"));

  // Starts as true, so the check below passes only if the write ran and reported failure.
  bool written = true;
  {
    // The inner scope lifts the limit before the checks, which may themselves have output to write
    // to a file.
    const FileSizeLimit limit(16);
    if (!limit.active()) {
      GTEST_SKIP() << "cannot lower RLIMIT_FSIZE to make the write fail";
    }
    // 4096 bytes against a limit of 16: with the signal ignored, writing past the limit fails with
    // EFBIG instead of ending the process.
    written = writeFileAtomically(directory.path(), "file", std::string(4096, 'x'));
  }
  EXPECT_FALSE(written);
  EXPECT_EQ(readFile(directory.path() / "file").bytesIfRead(), "earlier");
  EXPECT_EQ(entriesBelow(directory.path()), std::set<std::string>{"file"});
}

TEST(AtomicFileWrites, ANameTakenByADirectoryIsLeftAlone) {
  const TemporaryDirectory directory;
  ASSERT_TRUE(writeFileAtomically(directory.path() / "taken", "inside", "kept"));

  // A file cannot be renamed over a directory. The entries compared below show that the temporary
  // file is gone after this failure too.
  EXPECT_FALSE(writeFileAtomically(directory.path(), "taken", "contents"));
  EXPECT_EQ(readFile(directory.path() / "taken" / "inside").bytesIfRead(), "kept");
  EXPECT_EQ(entriesBelow(directory.path()), (std::set<std::string>{"taken", "taken/inside"}));
}

TEST(AtomicFileWrites, ADirectoryPathThroughAFileFails) {
  const TemporaryDirectory directory;
  ASSERT_TRUE(writeFileAtomically(directory.path(), "plain", "kept"));
  // "plain" is a regular file, so no directory can be made below it.
  EXPECT_FALSE(writeFileAtomically(directory.path() / "plain" / "sub", "file", "contents"));
  // The path exists, but not as a directory, so existence alone must not count as success.
  EXPECT_FALSE(createDirectories(directory.path() / "plain"));
  EXPECT_EQ(readFile(directory.path() / "plain").bytesIfRead(), "kept");
}

TEST(AtomicFileLeftovers, OnlyTheTemporaryFilesOfWritesThatEndedHalfwayGo) {
  const TemporaryDirectory directory;
  ASSERT_TRUE(writeFileAtomically(directory.path(), "relay.key", "key"));
  // The names mkostemp gives; a write killed before its rename leaves such a file.
  directory.file(".tmp-a1B2c3", "half");
  // Also six characters after ".tmp-", so it counts as a leftover although it is empty.
  directory.file(".tmp-XXXXXX", "");
  // Not theirs: other lengths, a folder, a link (whose target stays), a name merely alike.
  directory.file(".tmp-short", "kept");
  // Seven characters after the prefix, where ".tmp-short" has five; a leftover has exactly six.
  directory.file(".tmp-abcdefg", "kept");
  // "dir123" and "lnk123" below have the right length, so only the kind of entry keeps these two.
  directory.file(".tmp-dir123/inside", "kept");
  directory.file("target", "kept");
  fs::create_symlink(directory.path() / "target", directory.path() / ".tmp-lnk123");
  directory.file("x.tmp-abc123", "kept");

  // The two are ".tmp-a1B2c3" and ".tmp-XXXXXX".
  EXPECT_EQ(removeLeftoverTemporaries(directory.path()), 2);
  // entriesBelow names the link by its target.
  EXPECT_EQ(entriesBelow(directory.path()),
            (std::set<std::string>{"relay.key", ".tmp-short", ".tmp-abcdefg", ".tmp-dir123",
                                   ".tmp-dir123/inside", "target", "x.tmp-abc123"}));
  // Asked of the link itself, because the set above would look the same if the link had been
  // removed.
  EXPECT_TRUE(fs::is_symlink(directory.path() / ".tmp-lnk123"));
  EXPECT_EQ(readFile(directory.path() / "relay.key").bytesIfRead(), "key");
  // A missing directory counts as nothing to remove.
  EXPECT_EQ(removeLeftoverTemporaries(directory.path() / "missing"), 0);
}

} // namespace
} // namespace tessel
