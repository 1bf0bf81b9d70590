/*
 * Checks the time stamp text and runs the import log against a temporary directory registered as
 * the app group's container. Most log calls pass a fixed clock, and results are read back from
 * Library/import-log.txt, so the tests pin the file's contents and not only the calls. The last
 * test forks two writers on the same file to show that concurrent appends keep every line.
 */
#include "TesselCore/words/import/SharedImport.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "TesselCore/base/AppGroup.h"
#include "TesselCore/base/AtomicFile.h"
#include "TesselCore/base/FileContents.h"
#include "TesselCore/testing/TemporaryDirectory.h"

namespace tessel {
namespace {

constexpr std::string_view group = "group.test.import-log";
// 2026-03-01T09:15:00Z
constexpr Moment march1 = Moment::fromUnixTime(1772356500.0);

// A missing or unreadable file gives no lines. The text after the last line feed counts as a line
// even when empty, so the exact comparisons below also prove that the log does not end in a line
// feed.
std::vector<std::string> logLines(const std::filesystem::path& container) {
  const auto text = readFile(container / "Library" / "import-log.txt").bytesIfRead().value_or("");
  std::vector<std::string> lines;
  std::string line;
  for (const char byte : text) {
    if (byte == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line.push_back(byte);
    }
  }
  if (!text.empty()) {
    lines.push_back(line);
  }
  return lines;
}

class SharedImportLog : public testing::Test {
protected:
  void SetUp() override { AppGroupRegistry::shared().registerContainer(group, directory.path()); }
  void TearDown() override { AppGroupRegistry::shared().unregister(group); }
  test::TemporaryDirectory directory{"import-log"};
};

TEST(SharedImport, TimeStamps) {
  EXPECT_EQ(SharedImport::timeStamp(march1), "2026-03-01T09:15:00Z");
  // Fractions of a second are cut, not rounded up to 09:15:01.
  EXPECT_EQ(SharedImport::timeStamp(march1 + 0.999), "2026-03-01T09:15:00Z");
  EXPECT_EQ(SharedImport::timeStamp(Moment{}), "2001-01-01T00:00:00Z");
  // A moment far past year 9999 is held at the last four-digit year, so the stamp keeps its width.
  EXPECT_EQ(SharedImport::timeStamp(Moment{1e300}), "9999-12-31T23:59:59Z");
}

TEST_F(SharedImportLog, WithoutLibraryFolderNothingIsWritten) {
  SharedImport::log("x", group, [] { return march1; });
  EXPECT_FALSE(std::filesystem::exists(directory.path() / "Library"));
  // No container exists for this group, so the call only has to return normally.
  SharedImport::log("x", "group.test.unregistered", [] { return march1; });
}

TEST_F(SharedImportLog, AppendsAndKeepsLastFifty) {
  // The seed has blank lines at the start and in the middle; the next append drops them.
  directory.file("Library/import-log.txt", "\nold 0\n\nold 1\n");
  SharedImport::log("12 語を登録", group, [] { return march1; });
  EXPECT_EQ(logLines(directory.path()),
            (std::vector<std::string>{"old 0", "old 1", "2026-03-01T09:15:00Z 12 語を登録"}));

  // Three entries are present, so 50 more make 53 and the oldest three fall out, leaving "0" in
  // front.
  for (int index = 0; index < 50; ++index) {
    SharedImport::log(std::to_string(index), group, [] { return march1; });
  }
  auto lines = logLines(directory.path());
  ASSERT_EQ(lines.size(), 50u);
  EXPECT_EQ(lines.front(), "2026-03-01T09:15:00Z 0");
  EXPECT_EQ(lines.back(), "2026-03-01T09:15:00Z 49");

  // A text with a line feed is written as one entry and read back as two lines, so the file
  // holds 51 lines until the next append trims it.
  SharedImport::log("first\nsecond", group, [] { return march1; });
  lines = logLines(directory.path());
  ASSERT_EQ(lines.size(), 51u);
  EXPECT_EQ(lines[49], "2026-03-01T09:15:00Z first");
  EXPECT_EQ(lines[50], "second");
  // The 51 lines read back plus this entry make 52. Dropping the first two moves "second" from
  // index 50 to 48.
  SharedImport::log("next", group, [] { return march1; });
  lines = logLines(directory.path());
  ASSERT_EQ(lines.size(), 50u);
  EXPECT_EQ(lines[48], "second");
}

TEST_F(SharedImportLog, TwoProcessesAppendingLoseNoLine) {
  // Creates the Library folder, without which log writes nothing.
  directory.file("Library/.keep", "");
  // Two times 20 stays under the limit of 50, so trimming cannot explain a missing line.
  constexpr int perProcess = 20;
  std::vector<pid_t> children;
  for (int process = 0; process < 2; ++process) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, so neither TearDown nor the fixture's destructors run in it
    // while the other processes still use the directory.
    if (child == 0) {
      for (int index = 0; index < perProcess; ++index) {
        SharedImport::log(std::to_string(process) + "-" + std::to_string(index), group);
      }
      ::_exit(0);
    }
    children.push_back(child);
  }
  for (const pid_t child : children) {
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const auto lines = logLines(directory.path());
  EXPECT_EQ(lines.size(), 2u * perProcess);
  std::set<std::string> texts;
  for (const auto& line : lines) {
    // Cuts the time stamp at the first space. The texts are distinct across both processes, so a
    // set of 40 rules out a repeated line hiding a lost one.
    texts.insert(line.substr(line.find(' ') + 1));
  }
  EXPECT_EQ(texts.size(), 2u * perProcess);
}

} // namespace
} // namespace tessel
