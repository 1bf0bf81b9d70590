#include "TesselCore/tokenizer/NameIndex.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <pthread.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

#include "TesselCore/testing/TemporaryDirectory.h"

// Faults outside a lookup should end the test process by SIGBUS, not by AddressSanitizer's
// report of it.
#if defined(__SANITIZE_ADDRESS__)
#define TESSEL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESSEL_ASAN 1
#endif
#endif
#ifdef TESSEL_ASAN
extern "C" const char* __asan_default_options() { // NOLINT(bugprone-reserved-identifier)
  return "handle_sigbus=0";
}
#endif

namespace tessel {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace fs = std::filesystem;

using test::TemporaryDirectory;

TEST(NameIndex, FindsEveryLineOfAReadingInFileOrder) {
  const NameIndex index("はこだて\t函館\nはこだて\t箱館\nはこだてやま\t函館山\n");
  EXPECT_THAT(index.words("はこだて", 3), ElementsAre("函館", "箱館"));
  EXPECT_THAT(index.words("はこだて", 1), ElementsAre("函館"));
  EXPECT_THAT(index.words("はこ", 3), IsEmpty());
  EXPECT_THAT(index.words("はこだてやま", 3), ElementsAre("函館山"));
}

TEST(NameIndex, SkipsMalformedLinesAndReadsTheLastLineWhole) {
  // Sorted by bytes: あ < あい < いぬ < う < ん.
  const NameIndex index("あ\tA1\n"
                        "あ\tA2\n"
                        "あい\tB\n"
                        "いぬ\n" // no tab: no word
                        "いぬ\t犬\n"
                        "う\t\xff\xfe\n" // not UTF-8
                        "う\t\n"         // empty word
                        "う\t宇\n"
                        "ん\tN1\n"
                        "ん\tN2"); // no closing line feed
  struct Case {
    std::string_view reading;
    int max;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"あ", 5, {"A1", "A2"}}, // duplicates at the start; あい is not あ
      {"あい", 5, {"B"}},      {"いぬ", 5, {"犬"}},
      {"う", 1, {"宇"}}, // skipped lines do not count against max
      {"ん", 5, {"N1", "N2"}}, {"", 5, {}},
      {"あ", 0, {}},           {"あ", -1, {}},
      {"え", 5, {}},           {"\x01", 5, {}},
      {"んん", 5, {}},         {"あ\tA1", 5, {}}, // a key never matches past a tab
  };
  for (const Case& c : cases) {
    EXPECT_THAT(index.words(c.reading, c.max), ElementsAreArray(c.words))
        << c.reading << " max " << c.max;
  }
}

TEST(NameIndex, LongRunsOfOneReadingComeInFileOrder) {
  // More lines of one reading than one read of the index collects, with bad words among them,
  // and words longer than a read keeps on the stack.
  std::string text = "か\tfirst\n";
  std::vector<std::string> expected = {"first"};
  for (int i = 0; i < 40; ++i) {
    text += "き\t\xc0\n"; // overlong lead byte: never UTF-8
  }
  for (int i = 0; i < 40; ++i) {
    text += "き\tw" + std::to_string(i) + "\n";
    expected.push_back("w" + std::to_string(i));
  }
  text += "く\tlast\n";
  // Words too long to be taken on the stack in the read that finds them.
  const std::string longWord(700, 'x');
  for (int i = 0; i < 3; ++i) {
    text += "け\t" + longWord + std::to_string(i) + "\n";
  }
  const NameIndex index(text);
  const std::vector<std::string> kiWords(expected.begin() + 1, expected.end());
  EXPECT_THAT(index.words("き", 100), ElementsAreArray(kiWords));
  EXPECT_THAT(index.words("き", 3), ElementsAre("w0", "w1", "w2"));
  EXPECT_THAT(index.words("か", 100), ElementsAre("first"));
  EXPECT_THAT(index.words("く", 100), ElementsAre("last"));
  EXPECT_THAT(index.words("け", 3), ElementsAre(longWord + "0", longWord + "1", longWord + "2"));
}

TEST(NameIndex, BadFilesEndAndStayInside) {
  // Under AddressSanitizer, a read outside the bytes would stop the test.
  const std::string_view bad[] = {
      std::string_view("\0\0\0\t\0\n\0", 7),
      "no line feed and no tab at all",
      "\n\n\n\n",
      "\t\t\t",
      "\tword\n\tword",
      "ん\tX\nあ\tY\nか\tZ\nあ\tW", // unsorted
      "あ\t",
      "\xff\xfe\t\xff\n\xff",
  };
  const std::string_view keys[] = {"あ", "ん", "か", std::string_view("\0", 1), "\xff", "zz"};
  for (const std::string_view text : bad) {
    const NameIndex index{std::string(text)};
    for (const std::string_view key : keys) {
      for (const std::string& word : index.words(key, 10)) {
        EXPECT_NE(std::string_view(text).find(word), std::string_view::npos);
      }
    }
  }
  // An unsorted file still answers whatever its bisection reaches, and nothing else.
  const NameIndex unsorted("ん\tX\nあ\tY\n");
  const auto words = unsorted.words("ん", 10);
  EXPECT_TRUE(words.empty() || words == std::vector<std::string>{"X"});
}

TEST(NameIndex, OpensReadableNonEmptyFilesOnly) {
  const TemporaryDirectory dir("name-index");
  EXPECT_FALSE(NameIndex::open(dir.path() / "missing.txt"));
  EXPECT_FALSE(NameIndex::open(dir.file("empty.txt", "")));
  EXPECT_FALSE(NameIndex::open(dir.path()));
  const fs::path fifo = dir.path() / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(NameIndex::open(fifo));

  auto index = NameIndex::open(dir.file("names.txt", "すらっく\tSlack\n"));
  ASSERT_TRUE(index);
  // Copies share the mapping, which lives as long as the last of them.
  const NameIndex copy = *index;
  index.reset();
  EXPECT_THAT(copy.words("すらっく", 3), ElementsAre("Slack"));
}

// A file of several pages, so that a lookup reaches well past the first page.
std::string pagesOfNames() {
  std::string text;
  for (int i = 0; i < 2000; ++i) {
    char line[32];
    std::snprintf(line, sizeof line, "r%05d\tword%d\n", i, i);
    text += line;
  }
  return text;
}

TEST(NameIndex, AFileTruncatedUnderTheMappingGivesNothingAndKillsTheIndex) {
  const TemporaryDirectory dir("name-index");
  const fs::path path = dir.file("names.txt", pagesOfNames());
  const auto index = NameIndex::open(path);
  ASSERT_TRUE(index);
  ASSERT_THAT(index->words("r01000", 3), ElementsAre("word1000"));

  fs::resize_file(path, 0);
  EXPECT_THAT(index->words("r01000", 3), IsEmpty());
  // Dead from now on, even once the file has its lines again.
  dir.file("names.txt", pagesOfNames());
  EXPECT_THAT(index->words("r00001", 3), IsEmpty());

  // A fresh index of the same file works.
  const auto reopened = NameIndex::open(path);
  ASSERT_TRUE(reopened);
  EXPECT_THAT(reopened->words("r00001", 3), ElementsAre("word1"));
}

// The calling thread's signal mask.
sigset_t currentMask() {
  sigset_t mask;
  sigemptyset(&mask);
  pthread_sigmask(SIG_SETMASK, nullptr, &mask);
  return mask;
}

TEST(NameIndex, FaultsInARowAreEachCaughtAndLeaveTheSignalMaskAsItWas) {
  // A signal the caller blocks stays blocked through a fault, and SIGBUS is not left blocked:
  // otherwise the next fault would end the process.
  sigset_t callerBlocks;
  sigemptyset(&callerBlocks);
  sigaddset(&callerBlocks, SIGUSR1);
  sigset_t before;
  ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &callerBlocks, &before), 0);

  const TemporaryDirectory dir("name-index");
  for (int round = 0; round < 3; ++round) {
    const fs::path path = dir.file("names" + std::to_string(round) + ".txt", pagesOfNames());
    const auto index = NameIndex::open(path);
    ASSERT_TRUE(index);
    ASSERT_THAT(index->words("r01500", 3), ElementsAre("word1500")) << "round " << round;
    fs::resize_file(path, 0);
    EXPECT_THAT(index->words("r01500", 3), IsEmpty()) << "round " << round;
    const sigset_t after = currentMask();
    EXPECT_EQ(sigismember(&after, SIGBUS), 0) << "round " << round;
    EXPECT_EQ(sigismember(&after, SIGUSR1), 1) << "round " << round;
  }
  // Another index still answers.
  const auto fresh = NameIndex::open(dir.file("fresh.txt", pagesOfNames()));
  ASSERT_TRUE(fresh);
  EXPECT_THAT(fresh->words("r00002", 3), ElementsAre("word2"));

  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

// Touches the first byte of a mapping whose file was truncated, outside any guard.
void faultOutsideTheGuard(const fs::path& path) {
  const int descriptor = ::open(path.c_str(), O_RDONLY);
  void* const mapping = mmap(nullptr, 4096, PROT_READ, MAP_SHARED, descriptor, 0);
  close(descriptor);
  fs::resize_file(path, 0);
  std::exit(static_cast<volatile const char*>(mapping)[0] == 0 ? 2 : 3);
}

TEST(NameIndexDeathTest, FaultsOutsideALookupStillEndTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const TemporaryDirectory dir("name-index");
  const fs::path indexPath = dir.file("names.txt", pagesOfNames());
  const fs::path otherPath = dir.file("other.bin", std::string(8192, 'x'));
  EXPECT_EXIT(
      {
        // The guard's handler is in place once the index has been read.
        const auto index = NameIndex::open(indexPath);
        if (!index || index->words("r00001", 1).empty()) {
          std::exit(4);
        }
        faultOutsideTheGuard(otherPath);
      },
      ::testing::KilledBySignal(SIGBUS), "");
}

} // namespace
} // namespace tessel
