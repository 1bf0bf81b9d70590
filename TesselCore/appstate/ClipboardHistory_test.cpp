/*
 * Checks the clipboard history from the rules for taking a text in to the file it is stored in.
 * The first tests work in memory: they call `add` and `prune` with moments offset from one fixed
 * `now`, so age limits are tested without waiting. The file tests then save, read, damage and
 * erase a history in a temporary directory, and tell apart an empty result from an absent one. The
 * last test registers a container in the shared app group registry and takes it out again.
 */
#include "TesselCore/appstate/ClipboardHistory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TesselCore/base/AppGroup.h"
#include "TesselCore/base/AtomicFile.h"
#include "TesselCore/base/FileContents.h"
#include "TesselCore/testing/FileModes.h"
#include "TesselCore/testing/Repeated.h"
#include "TesselCore/testing/TemporaryDirectory.h"

namespace tessel {
namespace {

namespace fs = std::filesystem;
using Item = ClipboardHistory::Item;

// Seconds since 2001, as in the JSON; half-second offsets from it are exact in a double, so saved
// times compare equal.
constexpr Moment now{800000000.0};

std::vector<std::string> textsOf(const ClipboardHistory& history) {
  std::vector<std::string> texts;
  for (const auto& item : history.items) {
    texts.push_back(item.text);
  }
  return texts;
}

using test::repeated;

TEST(ClipboardHistory, AddTakesTextsIn) {
  ClipboardHistory history;
  EXPECT_FALSE(history.add(" \n\t\u3000", now));
  EXPECT_FALSE(history.add("", now));
  // Length in characters: a 5,000-character text of two-scalar characters is taken.
  EXPECT_TRUE(history.add(repeated("か\u3099", 5000), now));
  EXPECT_FALSE(history.add(repeated("a", 5001), now));
  // Each emoji with its skin tone is two scalars but one character, so this is one character over
  // the limit, not 5,001 over.
  EXPECT_FALSE(history.add(repeated("👍🏽", 5001), now));
  EXPECT_FALSE(history.add("Passw0rd!", now));
  EXPECT_EQ(history.items.size(), 1u);

  history = {};
  EXPECT_TRUE(history.add(" memo ", now));
  EXPECT_TRUE(history.add("memo", now + 1));
  EXPECT_TRUE(history.add("other", now + 2));
  // Texts are compared untrimmed, so this replaces only the first " memo ", moving it to the front
  // with the new time, while "memo" stays.
  EXPECT_TRUE(history.add(" memo ", now + 3));
  EXPECT_EQ(history.items,
            (std::vector<Item>{{" memo ", now + 3}, {"other", now + 2}, {"memo", now + 1}}));
}

TEST(ClipboardHistory, KeepsTheTenNewestOfTheLastDay) {
  ClipboardHistory history;
  // Eleven entries within half a second: age removes none, so it is the count limit that drops
  // "text 0".
  for (int index = 0; index < 11; ++index) {
    ASSERT_TRUE(history.add("text " + std::to_string(index), now + index * 0.05));
  }
  EXPECT_EQ(history.items.size(), ClipboardHistory::maxCount);
  EXPECT_EQ(history.items.front().text, "text 10");
  EXPECT_EQ(history.items.back().text, "text 1");

  // Set directly, because `add` would prune with each call.
  history.items = {{"new", now}, {"a day", now - 86400}, {"older", now - 86400.5}};
  history.prune(now);
  EXPECT_EQ(textsOf(history), (std::vector<std::string>{"new", "a day"}));
}

// Most rows break one condition. "Example1.com" has all four kinds in 12 characters, so only being
// a link spares it; "12345678-90" is long enough but has two kinds.
TEST(ClipboardHistory, PasswordLikeTexts) {
  const struct {
    std::string text;
    bool password;
  } cases[] = {
      {"aB3$xY9", false},   // seven characters
      {"aB3$xY9!", true},   // four kinds
      {"aB3xY9zQ", false},  // three kinds, eight characters
      {"aB3xY9zQw7", true}, // three kinds, ten characters
      {"aB3$ xY9!", false},
      {"aB3$\nxY9!", false},
      {"abcDEF123://xyz45678", false},
      {"www.aB3$xY9", false},
      {"aB3$x@Y9.z", false},
      {"aB3$xé9!zz", false},
      {repeated("aB3$", 16), true},        // 64 characters
      {repeated("aB3$", 16) + "x", false}, // 65
      {"Example1.com", false},             // a link
      {"Passw0rd.qq1z", true},             // not a top-level domain
      {"abcdefgh", false},
      {"ABCD1234!?", true},
      {"12345678-90", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ClipboardHistory::looksLikePassword(c.text), c.password) << c.text;
  }
}

TEST(ClipboardHistory, TypeNames) {
  EXPECT_EQ(ClipboardHistory::concealedTypes().size(), 3u);
  EXPECT_TRUE(ClipboardHistory::concealedTypes().contains("org.nspasteboard.ConcealedType"));
  EXPECT_TRUE(ClipboardHistory::remoteTypes().contains("com.apple.is-remote-clipboard"));
}

class ClipboardFileTest : public testing::Test {
protected:
  fs::path file() const { return directory.path() / "ClipboardHistory.json"; }
  // Returns void because ASSERT_TRUE needs it; a failure leaves this helper, not the calling test.
  void write(std::string_view contents) const {
    ASSERT_TRUE(writeFileAtomically(file(), contents));
  }

  test::TemporaryDirectory directory;
};

TEST_F(ClipboardFileTest, SaveAndRead) {
  ClipboardHistory history;
  history.items = {{"b", now - 10.5}, {"a", now - 20}};
  ASSERT_TRUE(history.save(file()));
  EXPECT_EQ(test::permissionsOf(file()), 0600u);
  // Compares the exact bytes: members come in alphabetical order and whole seconds keep their
  // ".0".
  EXPECT_EQ(
      readFile(file()).bytesIfRead(),
      R"({"items":[{"copiedAt":799999989.5,"text":"b"},{"copiedAt":799999980.0,"text":"a"}]})");
  EXPECT_EQ(ClipboardHistory::read(file(), now), history);
  EXPECT_EQ(ClipboardHistory::load(file(), now), history);
  // A day later both are gone.
  EXPECT_EQ(ClipboardHistory::read(file(), now + 86400), ClipboardHistory());

  ClipboardHistory::erase(file());
  EXPECT_FALSE(fs::exists(file()));
  // Erasing again, with the file already gone, and then without a URL must both pass quietly.
  ClipboardHistory::erase(file());
  ClipboardHistory::erase(std::nullopt);
  EXPECT_FALSE(history.save(std::nullopt));
}

TEST_F(ClipboardFileTest, ReadTellsAMissingFileFromAnUnreadableOne) {
  EXPECT_EQ(ClipboardHistory::read(file(), now), ClipboardHistory());
  EXPECT_EQ(ClipboardHistory::read(std::nullopt, now), std::nullopt);

  // One bad item discards the whole history: the third lacks `copiedAt`, the fourth has a number
  // as its text.
  for (const char* contents : {"not json", "{}", R"({"items": [{"text": "a"}]})",
                               R"({"items": [{"text": 1, "copiedAt": 0}]})"}) {
    write(contents);
    EXPECT_EQ(ClipboardHistory::read(file(), now), ClipboardHistory()) << contents;
    EXPECT_EQ(ClipboardHistory::load(file(), now), ClipboardHistory()) << contents;
  }

  // A directory where the file should be: there, but its bytes cannot be read.
  fs::remove(file());
  fs::create_directory(file());
  EXPECT_EQ(ClipboardHistory::read(file(), now), std::nullopt);
  EXPECT_EQ(ClipboardHistory::load(file(), now), ClipboardHistory());
  // A failed write leaves what was there.
  ClipboardHistory history;
  history.add("x", now);
  EXPECT_FALSE(history.save(file()));
  EXPECT_TRUE(fs::is_directory(file()));
}

TEST(ClipboardHistory, FileInTheAppGroupContainer) {
  test::TemporaryDirectory container;
  AppGroupRegistry::shared().registerContainer(appGroup, container.path());
  EXPECT_EQ(ClipboardHistory::fileURL(), container.path() / "ClipboardHistory.json");
  // The registry outlives this test, so the entry must not stay behind pointing to a deleted
  // directory.
  AppGroupRegistry::shared().unregister(appGroup);
  EXPECT_EQ(ClipboardHistory::fileURL(), std::nullopt);
}

} // namespace
} // namespace tessel
