/*
 * Exercises readFile and the descriptor functions beneath it on real files, links, a FIFO and a
 * pipe. The readFile tests look at the status, the bytes and whether an open descriptor is handed
 * over. The FileDescriptor tests pin down ownership across moves and closes, and the read and
 * write loops.
 */
#include "TesselCore/base/FileContents.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "TesselCore/base/AtomicFile.h"
#include "TesselCore/testing/TemporaryDirectory.h"

namespace tessel {
namespace {

namespace fs = std::filesystem;
using Status = FileContents::Status;
using test::TemporaryDirectory;

TEST(FileContents, ReadsWholeFilesAndNothingElse) {
  const TemporaryDirectory directory;
  // At no more than 16,384 bytes a read, this takes at least seven reads, plus a last one that
  // returns 0.
  const std::string large(100'000, 'z'); // more than one read
  ASSERT_TRUE(writeFileAtomically(directory.path(), "large", large));
  ASSERT_TRUE(writeFileAtomically(directory.path(), "empty", ""));

  const auto read = readFile(directory.path() / "large");
  EXPECT_EQ(read.status, Status::read);
  EXPECT_EQ(read.bytes, large);
  EXPECT_TRUE(read.descriptor);
  const auto empty = readFile(directory.path() / "empty");
  EXPECT_EQ(empty.status, Status::read);
  EXPECT_EQ(empty.bytes, "");
  EXPECT_EQ(readFile(directory.path() / "missing").status, Status::missing);
  EXPECT_EQ(readFile(directory.path()).status, Status::unreadable);
}

TEST(FileContents, OnlyNothingAtThePathIsMissing) {
  const TemporaryDirectory directory;
  const fs::path target = directory.file("target", "text");
  // Nothing ever writes to this FIFO, so a blocking open for reading would hang the test.
  const fs::path fifo = directory.path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opening this link fails with ENOENT, just as for an absent file; only the lstat that follows,
  // which finds the link itself, tells the two apart.
  fs::create_symlink(directory.path() / "gone", directory.path() / "dangling");
  fs::create_symlink(target, directory.path() / "link");
  // A link to itself fails to open with ELOOP, not ENOENT, so it cannot pass for missing.
  fs::create_symlink(directory.path() / "loop", directory.path() / "loop");

  const struct {
    const char* name;
    Status status;
  } cases[] = {
      {"target", Status::read},
      {"link", Status::read},
      {"absent", Status::missing},
      {"absent/inside", Status::missing},
      {"dangling", Status::unreadable}, // someone's link: not to be replaced as if missing
      {"loop", Status::unreadable},
      {"fifo", Status::unreadable}, // and the open does not wait for a writer
      {"target/inside", Status::unreadable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto contents = readFile(directory.path() / c.name);
    EXPECT_EQ(contents.status, c.status);
    EXPECT_EQ(contents.bytes, c.status == Status::read ? "text" : "");
    EXPECT_EQ(static_cast<bool>(contents.descriptor), c.status == Status::read);
  }
}

TEST(FileContents, ALimitGivesTheFirstBytes) {
  const TemporaryDirectory directory;
  const fs::path path = directory.file("file", std::string(40'000, 'a') + "tail");
  EXPECT_EQ(readFile(path, 3).bytes, "aaa");
  // The limit falls two bytes into the tail: after two full reads of 16,384 bytes, at most 7,234
  // more are asked for.
  EXPECT_EQ(readFile(path, 40'002).bytes, std::string(40'000, 'a') + "ta");
  EXPECT_EQ(readFile(path, 0).bytes, "");
  // Even with a limit of 0 the file is opened and checked, so the status is still meaningful.
  EXPECT_EQ(readFile(path, 0).status, Status::read);
  EXPECT_EQ(readFile(path, 1'000'000).bytes.size(), 40'004u);
}

TEST(FileDescriptor, ClosesOnceAndHandsOverOnMove) {
  const TemporaryDirectory directory;
  const fs::path path = directory.file("file", "x");
  FileDescriptor first = FileDescriptor::open(path, O_RDONLY);
  ASSERT_TRUE(first);
  // Kept aside because first gives up the number when it is moved from.
  const int fd = first.get();
  EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);

  FileDescriptor second = std::move(first);
  EXPECT_FALSE(first); // NOLINT(bugprone-use-after-move): a moved-from owner holds nothing
  EXPECT_EQ(second.get(), fd);
  EXPECT_TRUE(second.close());
  EXPECT_FALSE(second);
  EXPECT_TRUE(second.close()); // nothing left to close
  EXPECT_EQ(::fcntl(fd, F_GETFD), -1);

  EXPECT_FALSE(FileDescriptor::open(directory.path() / "absent", O_RDONLY));
  // errno survives the temporary's destructor because closing an empty owner makes no system call.
  EXPECT_EQ(errno, ENOENT);
}

TEST(FileDescriptor, WriteAllAndReadAllCarryEveryByte) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  FileDescriptor reading(ends[0]);
  FileDescriptor writing(ends[1]);
  const std::string bytes = std::string("a\0b", 3) + std::string(30'000, 'c');
  ASSERT_TRUE(writeAll(writing.get(), bytes.substr(0, 60)));
  // The writing end is still open, so a read beyond these 60 bytes would wait; reaching the limit
  // ends the loop first.
  EXPECT_EQ(readAll(reading.get(), 60), bytes.substr(0, 60));
  ASSERT_TRUE(writeAll(writing.get(), bytes.substr(60, 40)));
  // Closing the only writing end is what gives the unlimited read below its end of file.
  ASSERT_TRUE(writing.close());
  EXPECT_EQ(readAll(reading.get()), bytes.substr(60, 40));
  EXPECT_EQ(readAll(-1), std::nullopt);
  EXPECT_FALSE(writeAll(-1, "x"));
}

} // namespace
} // namespace tessel
