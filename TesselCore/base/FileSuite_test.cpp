/*
 * Drives a preference suite against real files in a temporary directory, judging it both by its
 * own reads and by parsing the file it leaves behind. The cases run from the stored JSON form
 * through unparsable files, permissions and failed writes to sharing between instances, threads
 * and forked processes. The fixture supplies the path and a raw write that bypasses the suite, so
 * a test can plant content the suite would not produce. Several checks open a second suite on the
 * same path, so the answer comes from disk and not from the writer's snapshot.
 */
#include "TesselCore/base/FileSuite.h"
#include "TesselCore/testing/FileModes.h"
#include "TesselCore/testing/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "TesselCore/base/AtomicFile.h"
#include "TesselCore/base/FileContents.h"

namespace tessel {
namespace {

using test::permissionsOf;
using test::TemporaryDirectory;
using test::UmaskGuard;

namespace fs = std::filesystem;
using nlohmann::json;

// Directory iteration has no defined order, so the names go into a set; lock files and leftovers
// are included.
std::set<std::string> namesIn(const fs::path& directory) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// Parses without exceptions: a missing or malformed file gives a discarded value, which equals no
// valid JSON, so the comparison fails instead of throwing.
json fileJson(const fs::path& path) {
  return json::parse(readFile(path).bytesIfRead().value_or(""), nullptr, false);
}

class FileSuiteTest : public testing::Test {
protected:
  // Must stay declared before `path`, whose initialiser reads it; members are initialised in
  // declaration order.
  TemporaryDirectory directory;
  fs::path path = directory.path() / "prefs.json";

  // A failed ASSERT_TRUE returns from this helper only; the calling test records the failure and
  // carries on.
  void writeRaw(std::string_view text) const { ASSERT_TRUE(writeFileAtomically(path, text)); }
};

// --- File format -------------------------------------------------------------------------------

using FileSuiteFormat = FileSuiteTest;

TEST_F(FileSuiteFormat, WritesJsonNativeTypesPlainAndTagsTheOthers) {
  FileSuite suite(path);
  ASSERT_TRUE(suite.set("flag", true));
  ASSERT_TRUE(suite.set("count", 3));
  ASSERT_TRUE(suite.set("ratio", 3.0));
  ASSERT_TRUE(suite.set("name", "tessel"));
  ASSERT_TRUE(suite.set("blob", Bytes{0, 1, 2, 0xff}));
  ASSERT_TRUE(suite.set("when", Moment{1.5}));
  ASSERT_TRUE(suite.set("list", PreferenceList{1, "a", Bytes{}}));
  ASSERT_TRUE(suite.set("dict", PreferenceDictionary{{"x", 1}}));

  const json stored = fileJson(path);
  // The bytes 00 01 02 encode to "AAEC" and the single ff to "/w==". Tags apply inside lists too,
  // and a dictionary gets its own "$dict" wrapper, so one with a key such as "$bytes" cannot be
  // mistaken for a tagged value.
  EXPECT_EQ(stored, json::parse(R"({
    "flag": true, "count": 3, "ratio": 3.0, "name": "tessel",
    "blob": {"$bytes": "AAEC/w=="}, "when": {"$moment": 1.5},
    "list": [1, "a", {"$bytes": ""}], "dict": {"$dict": {"x": 1}}
  })"));
  // JSON equality compares numbers by value, so the integer/float split is checked apart.
  EXPECT_TRUE(stored["count"].is_number_integer() && !stored["count"].is_number_float());
  EXPECT_TRUE(stored["ratio"].is_number_float());
}

TEST_F(FileSuiteFormat, ReadsTheReadableEntriesOfAFileAndSkipsTheRest) {
  // Balanced brackets keep the whole file valid JSON, so only this entry may be refused for its
  // depth, not the file.
  const std::string deeplyNested = std::string(1000, '[') + "1" + std::string(1000, ']');
  // The entries from "null" on must all be skipped. 9223372036854775808 is 2^63, one above the
  // largest signed 64-bit integer, and one null inside a list or dictionary makes that whole entry
  // unreadable. The literal stops after the last key; its value and the closing brace are appended
  // below.
  const std::string entries = R"({
    "integer": 7, "float": 2.5, "integral float": 2.0, "string": "s", "bool": false,
    "moment from integer": {"$moment": 10}, "bytes": {"$bytes": "aGk="},
    "dict": {"$dict": {"a": [1, {"$moment": 2.5}]}},
    "null": null,
    "bytes not base64": {"$bytes": "a!=="},
    "bytes unpadded": {"$bytes": "aGk"},
    "bytes not a string": {"$bytes": 5},
    "moment not a number": {"$moment": "1"},
    "unknown tag": {"$url": "https://example.com"},
    "two tags": {"$bytes": "", "$moment": 1},
    "untagged object": {"a": 1},
    "empty object": {},
    "integer too large": 9223372036854775808,
    "list with null": [1, null],
    "dict with null": {"$dict": {"a": null}},
    "too deep": )";
  writeRaw(entries + deeplyNested + "}");

  const FileSuite suite(path);
  const std::map<std::string, PreferenceValue> readable = {
      {"integer", 7},
      {"float", 2.5},
      {"integral float", 2.0},
      {"string", "s"},
      {"bool", false},
      {"moment from integer", Moment{10}},
      {"bytes", toBytes("hi")},
      {"dict", PreferenceDictionary{{"a", PreferenceList{1, Moment{2.5}}}}},
  };
  // Filled in the map's ascending key order, so the comparison with keys() demands sorted keys as
  // well as the absence of every skipped entry.
  std::vector<std::string> readableKeys;
  for (const auto& [key, value] : readable) {
    EXPECT_EQ(suite.value(key), value) << key;
    readableKeys.push_back(key);
  }
  EXPECT_EQ(suite.keys(), readableKeys);
  EXPECT_EQ(suite.value("null"), std::nullopt);
  EXPECT_EQ(suite.value("too deep"), std::nullopt);
}

TEST_F(FileSuiteFormat, WritingKeepsEntriesItCannotRead) {
  // The "$url" entry is unreadable here but must survive both a set and a remove; a rewrite built
  // from the readable values alone would drop it.
  writeRaw(R"({"later format": {"$url": "x"}, "a": 1})");
  FileSuite suite(path);
  ASSERT_TRUE(suite.set("b", 2));
  ASSERT_TRUE(suite.remove("a"));
  EXPECT_EQ(fileJson(path), json::parse(R"({"later format": {"$url": "x"}, "b": 2})"));
}

TEST_F(FileSuiteFormat, RefusesTextThatIsNotUtf8) {
  FileSuite suite(path);
  ASSERT_TRUE(suite.set("key", "before"));
  // Three kinds of ill-formed text in three places: bytes that never occur in UTF-8 as a value, a
  // lead byte without its continuation as a key, and a lone continuation byte nested in a list.
  EXPECT_FALSE(suite.set("key", std::string("\xff\xfe")));
  EXPECT_FALSE(suite.set(std::string("\xc3"), 1));
  EXPECT_FALSE(suite.set("key", PreferenceList{"ok", std::string("\x80")}));
  EXPECT_EQ(FileSuite(path).keys(), std::vector<std::string>{"key"});
  EXPECT_EQ(FileSuite(path).string("key"), "before");
}

// --- Files that do not parse -------------------------------------------------------------------

class FileSuiteCorruption : public FileSuiteTest {
protected:
  // The copies moved aside so far, by contents.
  std::multiset<std::string> corruptCopies() const {
    // The optional second number covers a copy whose first-choice name was taken. regex_match
    // needs the whole name to fit, so the live file and its lock are not counted.
    const std::regex copyName(R"(prefs\.json\.corrupt-\d+(-\d+)?)");
    std::multiset<std::string> copies;
    for (const auto& name : namesIn(directory.path())) {
      if (std::regex_match(name, copyName)) {
        copies.insert(readFile(directory.path() / name).bytesIfRead().value_or("<unreadable>"));
      }
    }
    return copies;
  }
};

TEST_F(FileSuiteCorruption, ReadsAsEmptyAndIsMovedAsideByTheNextWrite) {
  // Valid JSON is not enough: an array, a string or null at the top level counts as corrupt too,
  // as do an empty file and a string with invalid UTF-8.
  const std::vector<std::string> corruptContents = {
      "",
      "{",
      "not json",
      "[1, 2]",
      "\"a string\"",
      "null",
      "{\"a\": 1} trailing",
      "{\"a\": 1,}",
      std::string("{\"a\": \"\xff\"}"),
  };
  for (const auto& contents : corruptContents) {
    SCOPED_TRACE("contents: " + contents);
    // Wipes the copies of the previous round, so the counts below start from zero.
    fs::remove_all(directory.path());
    fs::create_directory(directory.path());
    writeRaw(contents);

    FileSuite suite(path);
    EXPECT_EQ(suite.keys(), std::vector<std::string>{});
    EXPECT_EQ(suite.value("a"), std::nullopt);
    EXPECT_EQ(corruptCopies().size(), 0U) << "reading must not move the file";

    ASSERT_TRUE(suite.set("fresh", 1));
    EXPECT_EQ(corruptCopies(), std::multiset<std::string>{contents});
    EXPECT_EQ(fileJson(path), json::parse(R"({"fresh": 1})"));
    EXPECT_EQ(FileSuite(path).keys(), std::vector<std::string>{"fresh"});
  }
}

TEST_F(FileSuiteCorruption, ALaterCorruptFileDoesNotReplaceAnEarlierCopy) {
  FileSuite suite(path);
  writeRaw("first broken");
  ASSERT_TRUE(suite.set("a", 1));
  writeRaw("second broken");
  // The key is absent from the broken file, yet the remove still moves that file aside and leaves
  // an empty object in its place.
  ASSERT_TRUE(suite.remove("a"));
  // Both copies usually land within the same second, so the second one needs another name.
  EXPECT_EQ(corruptCopies(), (std::multiset<std::string>{"first broken", "second broken"}));
  EXPECT_EQ(fileJson(path), json::object());
}

// --- Permissions and failures ------------------------------------------------------------------

using FileSuiteFiles = FileSuiteTest;

TEST_F(FileSuiteFiles, CreatesOwnerOnlyFilesAndDirectoriesWhateverTheUmask) {
  // With a umask of 0 the system masks no mode bits, so the owner-only modes checked below must be
  // the ones requested at creation.
  const UmaskGuard permissive(0);
  const fs::path nested = directory.path() / "a" / "b" / "prefs.json";
  FileSuite suite(nested);
  ASSERT_TRUE(suite.set("k", 1));
  ASSERT_TRUE(suite.set("k", 2));

  EXPECT_EQ(permissionsOf(directory.path() / "a"), 0700U);
  EXPECT_EQ(permissionsOf(directory.path() / "a" / "b"), 0700U);
  EXPECT_EQ(permissionsOf(nested), 0600U);
  EXPECT_EQ(permissionsOf(directory.path() / "a" / "b" / "prefs.json.lock"), 0600U);
  // No temporary file is left behind.
  EXPECT_EQ(namesIn(nested.parent_path()),
            (std::set<std::string>{"prefs.json", "prefs.json.lock"}));
}

TEST_F(FileSuiteFiles, ReadingNeitherCreatesNorFails) {
  const FileSuite suite(directory.path() / "missing" / "prefs.json");
  EXPECT_EQ(suite.value("a"), std::nullopt);
  EXPECT_EQ(suite.keys(), std::vector<std::string>{});
  EXPECT_FALSE(fs::exists(directory.path() / "missing"));
}

TEST_F(FileSuiteFiles, RemovingAMissingKeyWritesNothing) {
  FileSuite suite(path);
  // Success means the key is absent afterwards, so nothing to remove is not a failure.
  EXPECT_TRUE(suite.remove("absent"));
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(FileSuiteFiles, AWriteThatCannotBeStoredReportsFailure) {
  // A regular file where the directory should be: fails for root too.
  writeRaw("{}");
  FileSuite suite(path / "prefs.json");
  EXPECT_FALSE(suite.set("k", 1));
  // Fails although the key is absent, unlike a remove where the directory is usable.
  EXPECT_FALSE(suite.remove("k"));
  EXPECT_EQ(suite.value("k"), std::nullopt);
  EXPECT_EQ(readFile(path).bytesIfRead(), "{}");
}

// --- Sharing between instances, threads and processes -----------------------------------------

using FileSuiteSharing = FileSuiteTest;

TEST_F(FileSuiteSharing, AReaderSeesEveryChangeMadeThroughAnotherInstance) {
  FileSuite writer(path);
  const FileSuite reader(path);
  // Reading before the file exists checks that "no file" is not remembered once the writer creates
  // it.
  EXPECT_EQ(reader.value("k"), std::nullopt);
  // Values of one size, written back to back: only the file's identity tells them apart.
  for (int round = 0; round < 20; ++round) {
    const std::string value = round % 2 == 0 ? "even" : "odd!";
    ASSERT_TRUE(writer.set("k", value));
    ASSERT_EQ(reader.string("k"), value) << "round " << round;
  }
  ASSERT_TRUE(writer.remove("k"));
  EXPECT_EQ(reader.value("k"), std::nullopt);

  writeRaw(R"({"written": "elsewhere"})");
  EXPECT_EQ(reader.string("written"), "elsewhere");
  fs::remove(path);
  EXPECT_EQ(reader.keys(), std::vector<std::string>{});
}

TEST_F(FileSuiteSharing, ConcurrentThreadsLoseNoKey) {
  constexpr int threadCount = 4;
  constexpr int keysPerThread = 25;
  FileSuite sharedInstance(path);
  std::vector<std::thread> threads;
  // Each thread touches only its own slot and the slots are read after the joins, so no lock is
  // needed. A vector<bool> would pack the slots together and make them race.
  std::vector<int> failures(threadCount, 0);
  for (int t = 0; t < threadCount; ++t) {
    // `t` is captured by value because the loop changes it while the threads run.
    threads.emplace_back([&, t] {
      // Half the threads share one instance, the others have their own.
      FileSuite ownInstance(path);
      FileSuite& suite = t % 2 == 0 ? sharedInstance : ownInstance;
      for (int i = 0; i < keysPerThread; ++i) {
        // Values are unique per thread and index, for example 2007 for thread 2, index 7, so a
        // mixed-up write shows in the final comparison.
        if (!suite.set("t" + std::to_string(t) + "-" + std::to_string(i), t * 1000 + i) ||
            !suite.integer("t" + std::to_string(t) + "-" + std::to_string(i))) {
          ++failures[static_cast<std::size_t>(t)];
        }
      }
    });
  }
  for (auto& thread : threads) {
    thread.join();
  }
  EXPECT_EQ(failures, std::vector<int>(threadCount, 0));
  const FileSuite reader(path);
  EXPECT_EQ(reader.keys().size(), static_cast<std::size_t>(threadCount * keysPerThread));
  for (int t = 0; t < threadCount; ++t) {
    for (int i = 0; i < keysPerThread; ++i) {
      EXPECT_EQ(reader.integer("t" + std::to_string(t) + "-" + std::to_string(i)), t * 1000 + i);
    }
  }
}

std::string processKey(int writer, int index) {
  return "writer" + std::to_string(writer) + "-" + std::to_string(index);
}

TEST_F(FileSuiteSharing, TwoProcessesWritingAtOnceLoseNoKey) {
  constexpr int writerCount = 2;
  constexpr int keysPerWriter = 200;
  // A starting gate: nothing is ever written to it, and the writers block in read until the last
  // write end closes.
  int startPipe[2];
  ASSERT_EQ(::pipe(startPipe), 0);

  std::vector<pid_t> writers;
  for (int writer = 0; writer < writerCount; ++writer) {
    const pid_t pid = ::fork();
    // The child must close its inherited write end, or its own copy would keep the pipe open and
    // its read would never end.
    if (pid == 0) {
      // The child does plain work and leaves with _exit, skipping the parent's exit handlers.
      ::close(startPipe[1]);
      char ignored;
      // End of file returns 0 and ends the loop; only a read interrupted by a signal is repeated.
      while (::read(startPipe[0], &ignored, 1) < 0 && errno == EINTR) {
      }
      int failed = 0;
      for (int i = 0; i < keysPerWriter; ++i) {
        FileSuite suite(path);
        // Failures are counted because a test assertion in the child would be recorded in its own
        // memory and lost; the exit status carries the result to the parent.
        failed += suite.set(processKey(writer, i), writer * 1000 + i) ? 0 : 1;
      }
      ::_exit(failed == 0 ? 0 : 1);
    }
    // Breaks rather than returns, so that writers already started are still released and reaped
    // below.
    if (pid < 0) {
      ADD_FAILURE() << "fork failed";
      break;
    }
    writers.push_back(pid);
  }
  // Closing the write end wakes every writer at once.
  ::close(startPipe[0]);
  ::close(startPipe[1]);
  for (const pid_t pid : writers) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // WEXITSTATUS has a meaning only after a normal exit, so WIFEXITED is tested first; a writer
    // killed by a signal fails here.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writer status " << status;
  }
  ASSERT_EQ(writers.size(), static_cast<std::size_t>(writerCount));

  const FileSuite reader(path);
  EXPECT_EQ(reader.keys().size(), static_cast<std::size_t>(writerCount * keysPerWriter));
  int missing = 0;
  for (int writer = 0; writer < writerCount; ++writer) {
    for (int i = 0; i < keysPerWriter; ++i) {
      // A lost key and a wrong value both count as missing, which gives one total instead of up to
      // 400 separate failures.
      missing += reader.integer(processKey(writer, i)) == writer * 1000 + i ? 0 : 1;
    }
  }
  EXPECT_EQ(missing, 0);
}

} // namespace
} // namespace tessel
