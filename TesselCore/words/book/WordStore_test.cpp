/*
 * Drives the word book's store against real files in a temporary directory and checks both the
 * reported outcome and what is left on disk. The fixture supplies the paths, a fixed clock and one
 * standard word. Tests first put the disk into a chosen state, such as undecodable bytes, a folder
 * in a file's place or a second writer, then update and load again.
 */
#include "TesselCore/words/book/WordStore.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TesselCore/base/AppGroup.h"
#include "TesselCore/base/AtomicFile.h"
#include "TesselCore/base/FileContents.h"
#include "TesselCore/testing/TemporaryDirectory.h"

namespace tessel {
namespace {

namespace fs = std::filesystem;
using WordStore::Outcome;

// The fraction is above one half so that cutting and rounding differ: the backup name must end in
// 1700000000, where rounding would give 1700000001.
constexpr double fixedUnixTime = 1700000000.75;
Moment fixedMoment() {
  return Moment::fromUnixTime(fixedUnixTime);
}

// The paths are spelled out instead of built from the store's constants, so a changed folder or
// file name fails here.
class WordStoreTest : public testing::Test {
protected:
  fs::path folder() const { return directory.path() / "Library"; }
  fs::path file() const { return folder() / "dictionary.json"; }
  fs::path backup() const { return folder() / "dictionary.unreadable-1700000000.json"; }

  // Text, reading and moment are the same on every call, so adding the word to a book that already
  // holds it leaves the book equal to what was loaded.
  static void addWord(WordBook& book) { book.add("猫", "ねこ", Moment{1}); }

  WordStore::UpdateResult update(const std::function<void(WordBook&)>& change) const {
    return WordStore::update(file(), change, fixedMoment);
  }

  test::TemporaryDirectory directory{"wordstore"};
};

// A save replaces the file instead of rewriting it in place, so a new inode or modification time
// gives away a write.
struct FileIdentity {
  ino_t inode;
  timespec modified;
};

FileIdentity identityOf(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0);
  return {status.st_ino, status.st_mtim};
}

TEST_F(WordStoreTest, UrlEndsInLibraryForARegisteredGroupOnly) {
  const std::string group = "group.test.wordstore";
  AppGroupRegistry::shared().registerContainer(group, directory.path());
  EXPECT_EQ(WordStore::url(group), file());
  // The registry is shared by the whole process, so the group must not stay behind for other
  // tests.
  AppGroupRegistry::shared().unregister(group);
  EXPECT_EQ(WordStore::url(group), std::nullopt);
  EXPECT_FALSE(fs::exists(folder()));
}

TEST_F(WordStoreTest, UpdateOfAMissingFileWritesOnlyWhenTheChangeMattered) {
  bool called = false;
  const auto nothing = update([&](WordBook&) { called = true; });
  EXPECT_TRUE(called);
  EXPECT_EQ(nothing.outcome, Outcome::unchanged);
  EXPECT_TRUE(fs::is_empty(directory.path())); // neither the folder nor a lock file

  const auto added = update(addWord);
  EXPECT_EQ(added.outcome, Outcome::saved);
  ASSERT_EQ(added.book.words.size(), 1u);
  EXPECT_EQ(WordStore::load(file()), added.book);
  const auto text = readFile(file()).bytesIfRead();
  ASSERT_TRUE(text);
  EXPECT_EQ(text->find('\n'), std::string::npos); // compact
}

TEST_F(WordStoreTest, BookWrittenByAnotherProcessBeforeTheFirstSaveKeepsItsWords) {
  // Without a file the change runs before the lock is taken; here the "other process" saves
  // its book in that gap, so the change must be made again on that book.
  int calls = 0;
  // The first call runs under the process mutex but before the file lock. It may call save, which
  // takes neither; calling update here would lock the same mutex twice. The second call gets the
  // book with 犬, so adding 猫 makes two words.
  const auto result = update([&](WordBook& book) {
    if (++calls == 1) {
      WordBook theirs;
      theirs.add("犬", "いぬ", Moment{1});
      ASSERT_TRUE(WordStore::save(theirs, file()));
    }
    addWord(book);
  });
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(result.outcome, Outcome::saved);
  EXPECT_EQ(result.book.words.size(), 2u);
  EXPECT_EQ(WordStore::load(file()), result.book);
}

TEST_F(WordStoreTest, UnchangedBookIsNotWrittenAgain) {
  ASSERT_EQ(update(addWord).outcome, Outcome::saved);
  const auto before = identityOf(file());
  const auto again = update(addWord); // a duplicate: no difference
  EXPECT_EQ(again.outcome, Outcome::unchanged);
  const auto after = identityOf(file());
  EXPECT_EQ(after.inode, before.inode);
  EXPECT_EQ(after.modified.tv_nsec, before.modified.tv_nsec);
}

TEST_F(WordStoreTest, UndecodableFileIsCopiedAsideBeforeItIsReplaced) {
  directory.file("Library/dictionary.json", "hello");
  EXPECT_EQ(WordStore::load(file()), WordBook{});
  EXPECT_FALSE(fs::exists(backup())); // load makes no copy

  // Decoding comes before the change, so even a change that does nothing leaves a backup. The book
  // stays equal to the empty one it started from, so the original bytes remain in place.
  const auto nothing = update([](WordBook&) {});
  EXPECT_EQ(nothing.outcome, Outcome::unchanged);
  EXPECT_EQ(nothing.backup, backup());
  EXPECT_EQ(readFile(backup()).bytesIfRead(), "hello");
  EXPECT_EQ(readFile(file()).bytesIfRead(), "hello");

  // The file still does not decode, so a backup is made again; the fixed clock gives it the same
  // name and the same bytes.
  const auto added = update(addWord);
  EXPECT_EQ(added.outcome, Outcome::saved);
  EXPECT_EQ(readFile(backup()).bytesIfRead(), "hello");
  EXPECT_EQ(WordStore::load(file()).words.size(), 1u);
}

TEST_F(WordStoreTest, FailedBackupLeavesTheUndecodableFileAndSkipsTheChange) {
  // Valid JSON, but an array and not an object, so it counts as undecodable too.
  directory.file("Library/dictionary.json", "[1,2]");
  fs::create_directories(backup()); // the backup's name is taken by a folder
  bool called = false;
  const auto result = update([&](WordBook& book) {
    called = true;
    addWord(book);
  });
  EXPECT_FALSE(called);
  EXPECT_EQ(result.outcome, Outcome::undecodableLeftAlone);
  EXPECT_EQ(result.book, WordBook{});
  EXPECT_EQ(readFile(file()).bytesIfRead(), "[1,2]");
}

TEST_F(WordStoreTest, UnreadableFileIsLeftAlone) {
  // A folder at the book's path passes the existence check yet yields no bytes. Unlike removed
  // read permission, this also works when the tests run as root.
  fs::create_directories(file()); // exists, but reading it fails
  bool called = false;
  const auto result = update([&](WordBook& book) {
    called = true;
    addWord(book);
  });
  EXPECT_FALSE(called);
  EXPECT_EQ(result.outcome, Outcome::unreadableLeftAlone);
  EXPECT_TRUE(fs::is_directory(file()));
  EXPECT_TRUE(fs::is_empty(file()));
  EXPECT_EQ(WordStore::load(file()), WordBook{});
}

TEST_F(WordStoreTest, FolderThatCannotBeMadeFailsTheSave) {
  directory.file("Library", "a file, not a folder");
  WordBook book;
  addWord(book);
  EXPECT_FALSE(WordStore::save(book, file()));

  // No lock file can be made either, so the update goes on under the process mutex alone and fails
  // only at the save. The returned book still carries the change.
  const auto result = update(addWord);
  EXPECT_EQ(result.outcome, Outcome::saveFailed);
  EXPECT_EQ(result.book, book);
  EXPECT_EQ(readFile(folder()).bytesIfRead(), "a file, not a folder");
}

TEST_F(WordStoreTest, MalformedWordsLoadAsNoneWithoutABackup) {
  directory.file("Library/dictionary.json",
                 R"({"words":[{"text":"犬","reading":"いぬ"}],"dismissed":["a\tb"]})");
  // The document as a whole decodes and only its word is dropped, so this is no case for a backup.
  // The next save writes the book without that word but keeps the dismissed entry.
  const auto loaded = WordStore::load(file());
  EXPECT_TRUE(loaded.words.empty());
  EXPECT_EQ(loaded.dismissed.size(), 1u);

  const auto result = update(addWord);
  EXPECT_EQ(result.outcome, Outcome::saved);
  EXPECT_EQ(result.backup, std::nullopt);
  EXPECT_FALSE(fs::exists(backup()));
  const auto stored = WordStore::load(file());
  ASSERT_EQ(stored.words.size(), 1u);
  EXPECT_EQ(stored.words[0].text, "猫");
  EXPECT_EQ(stored.dismissed.size(), 1u);
}

// After the fork each child has its own copy of the process mutex, so only the file lock stands
// between them. Their texts never coincide (語0-0 to 語0-99, 語1-0 to 語1-99), so 200 words must
// remain.
TEST_F(WordStoreTest, TwoProcessesUpdatingAtOnceLoseNoWord) {
  constexpr int wordsPerProcess = 100;
  pid_t children[2] = {};
  for (int child = 0; child < 2; ++child) {
    children[child] = ::fork();
    ASSERT_GE(children[child], 0);
    // The child must leave through _exit: returning would run the remaining tests twice and let
    // the fixture's destructor act on the directory the parent still uses.
    if (children[child] == 0) {
      for (int index = 0; index < wordsPerProcess; ++index) {
        const auto text = "語" + std::to_string(child) + "-" + std::to_string(index);
        const auto result = WordStore::update(
            file(), [&](WordBook& book) { book.add(text, "ご", Moment{1}); }, fixedMoment);
        // An expectation failing in the child would not reach the parent's results, so the exit
        // status carries the verdict.
        if (result.outcome != Outcome::saved) {
          ::_exit(1);
        }
      }
      ::_exit(0);
    }
  }
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(WordStore::load(file()).words.size(), 2u * wordsPerProcess);
}

} // namespace
} // namespace tessel
