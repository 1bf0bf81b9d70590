/*
 * Checks which copy SettingsStore picks on load and what a save leaves behind in the local and
 * shared suites. The tests seed the suites with encoded records, call load() or save(), and then
 * look at the raw stored values too, since an unwanted write or a lost copy would not show in the
 * returned record. Times are passed in as fixed Moments, so no result depends on a clock.
 * In-memory suites serve throughout, joined by one that refuses chosen keys and, for two programs
 * sharing a record, by files.
 */
#include "TesselCore/settings/SettingsStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TesselCore/base/FileSuite.h"
#include "TesselCore/base/MemorySuite.h"
#include "TesselCore/settings/FullSettings_test.h"
#include "TesselCore/testing/JsonPrinters.h"
#include "TesselCore/testing/TemporaryDirectory.h"

namespace tessel {
namespace {

// Spelled out instead of taken from SettingsStore::settingsKey, so changing the stored key, which
// would orphan saved settings, makes these tests fail.
constexpr std::string_view key = "tessel.settings.v1";

// A record told apart by its flick threshold, saved at the given moment.
TesselSettings recordSavedAt(double seconds, double flickThreshold) {
  TesselSettings settings;
  settings.savedAt = Moment{seconds};
  settings.flickThreshold = flickThreshold;
  return settings;
}

// Gives the form save() writes, JSON text as bytes, so a raw suite value can be compared with it
// directly. The record must be encodable, as value() throws otherwise.
PreferenceValue stored(const TesselSettings& settings) {
  return toBytes(encodeJson(settings).value());
}

class SettingsStoreTest : public testing::Test {
protected:
  std::shared_ptr<MemorySuite> local = std::make_shared<MemorySuite>();
  std::shared_ptr<MemorySuite> shared = std::make_shared<MemorySuite>();
  // Must stay below the two suites: members are initialized in declaration order, and the store
  // takes its pointers from them. Tests and store then work on the same suite objects.
  SettingsStore store{local, shared};
};

TEST_F(SettingsStoreTest, LoadTakesTheLaterCopyAndTheLocalOneOnATie) {
  const TesselSettings earlier = recordSavedAt(100, 11);
  const TesselSettings later = recordSavedAt(200, 22);
  const TesselSettings tiedShared = recordSavedAt(100, 33);
  // Valid JSON that still does not decode as a record, unlike notJson, which already fails to
  // parse.
  const PreferenceValue undecodable = toBytes(R"({"version":8})");
  const PreferenceValue notJson = toBytes("not json");
  const PreferenceValue text = std::string(encodeJson(later).value()); // a string, not bytes

  // In the tie both copies carry 100, and the local one with threshold 11 beats the shared one
  // with 33. An undecodable copy drops out before times are compared, and with no usable copy left
  // the defaults are returned. The text case holds a good record under the wrong value type, which
  // counts as no copy.
  const struct {
    const char* what;
    std::optional<PreferenceValue> local;
    std::optional<PreferenceValue> shared;
    TesselSettings expected;
  } cases[] = {
      {"neither", std::nullopt, std::nullopt, TesselSettings{}},
      {"local only", stored(earlier), std::nullopt, earlier},
      {"shared only", std::nullopt, stored(later), later},
      {"shared later", stored(earlier), stored(later), later},
      {"local later", stored(later), stored(earlier), later},
      {"tie", stored(earlier), stored(tiedShared), earlier},
      {"local undecodable", undecodable, stored(earlier), earlier},
      {"shared undecodable", stored(earlier), notJson, earlier},
      {"both undecodable", notJson, undecodable, TesselSettings{}},
      {"stored as text", text, std::nullopt, TesselSettings{}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The suites live through the whole loop, so an entry left by one case would take part in the
    // next.
    local->remove(key);
    shared->remove(key);
    if (c.local) {
      local->set(key, *c.local);
    }
    if (c.shared) {
      shared->set(key, *c.shared);
    }
    EXPECT_EQ(store.load(), c.expected);
  }
}

TEST_F(SettingsStoreTest, LoadMigratesButDoesNotWriteBack) {
  TesselSettings old = recordSavedAt(100, 30);
  old.version = 7;
  old.bottomMargin = 9;
  local->set(key, stored(old));

  const TesselSettings loaded = store.load();
  EXPECT_EQ(loaded.version, 8);
  EXPECT_EQ(loaded.bottomMargin, 9); // only the palette step runs for version 7
  // The stored bytes are still the version 7 record: migration changes only the copy in memory.
  EXPECT_EQ(local->value(key), stored(old));

  // The migrated form reaches the suite only through a save.
  store.save(loaded, false, Moment{150});
  EXPECT_EQ(decodeJson<TesselSettings>(toString(*local->bytes(key)))->version, 8);
}

TEST_F(SettingsStoreTest, AMigratedSharedCopyStillCompetesBySavedAt) {
  TesselSettings oldShared = recordSavedAt(300, 30);
  oldShared.version = 3;
  oldShared.auxHeight = 36;
  local->set(key, stored(recordSavedAt(200, 11)));
  shared->set(key, stored(oldShared));

  const TesselSettings loaded = store.load();
  // Migration must keep savedAt. The old record wins with 300 against 200 even though its version
  // is lower, and comes back with its outdated values replaced.
  EXPECT_EQ(loaded.savedAt, Moment{300});
  EXPECT_EQ(loaded.version, 8);
  EXPECT_EQ(loaded.auxHeight, 44);
  EXPECT_EQ(loaded.flickThreshold, 24);
}

TEST_F(SettingsStoreTest, SaveStampsTheRecordAndWritesTheSharedCopyOnlyWhenAllowed) {
  const TesselSettings settings = recordSavedAt(5, 19);
  const TesselSettings stamped = recordSavedAt(1000, 19);

  // The stamp overrides the caller's savedAt of 5, and the returned record is the one that was
  // written.
  EXPECT_EQ(store.save(settings, false, Moment{1000}).settings, stamped);
  EXPECT_EQ(local->value(key), stored(stamped));
  EXPECT_EQ(shared->value(key), std::nullopt);

  EXPECT_EQ(store.save(settings, true, Moment{2000}).settings, recordSavedAt(2000, 19));
  EXPECT_EQ(local->value(key), stored(recordSavedAt(2000, 19)));
  // Both suites receive the same bytes, hence the same savedAt, so the following load is a tie.
  EXPECT_EQ(shared->value(key), local->value(key));
  EXPECT_EQ(store.load(), recordSavedAt(2000, 19));
}

TEST(SettingsStore, WithoutASharedSuiteSavesAndLoadsTheLocalCopy) {
  auto local = std::make_shared<MemorySuite>();
  SettingsStore store(local);
  EXPECT_EQ(store.load(), TesselSettings{});
  // Permission to write a shared copy has no effect when there is no shared suite.
  const TesselSettings saved = store.save(test::fullSettings(), true, Moment{42}).settings;
  EXPECT_EQ(saved.savedAt, Moment{42});
  // The suite was empty before the save, so there was nothing to set aside and no second key
  // appears.
  EXPECT_EQ(local->keys(), std::vector<std::string>{std::string(key)});
  EXPECT_EQ(store.load(), saved);
}

TEST(SettingsStore, ARecordThatCannotBeEncodedIsNotWritten) {
  auto local = std::make_shared<MemorySuite>();
  auto shared = std::make_shared<MemorySuite>();
  SettingsStore store(local, shared);
  EXPECT_TRUE(store.save(recordSavedAt(1, 20), true, Moment{1}).written);

  TesselSettings broken;
  // Infinity has no JSON form, so encoding fails and save() returns before it touches either
  // suite.
  broken.rightMargin = std::numeric_limits<double>::infinity();
  const auto saved = store.save(broken, true, Moment{2});
  EXPECT_FALSE(saved.written);
  // The stamp is applied before encoding, so the caller gets a stamped record even though nothing
  // was written.
  EXPECT_EQ(saved.settings.savedAt, Moment{2});
  EXPECT_EQ(saved.settings.rightMargin, broken.rightMargin);
  EXPECT_EQ(store.load(), recordSavedAt(1, 20));
}

// A suite that refuses to store the keys it is told to, and stores the others.
class RefusingSuite final : public PreferenceSuite {
public:
  explicit RefusingSuite(std::vector<std::string> refused) : refused_(std::move(refused)) {}

  std::optional<PreferenceValue> value(std::string_view key) const override {
    return stored_.value(key);
  }
  // Keys are matched exactly, and a refused set leaves the earlier value in place, because the
  // inner suite is called only for keys not on the list.
  bool set(std::string_view key, PreferenceValue value) override {
    return std::find(refused_.begin(), refused_.end(), key) == refused_.end() &&
           stored_.set(key, std::move(value));
  }
  bool remove(std::string_view key) override { return stored_.remove(key); }
  std::vector<std::string> keys() const override { return stored_.keys(); }

  // Direct access to the inner suite lets a test seed a value without passing the refusal list.
  MemorySuite& stored() { return stored_; }

private:
  std::vector<std::string> refused_;
  MemorySuite stored_;
};

TEST(SettingsStore, SaveTellsWhetherEverySuiteItWasMeantForTookTheRecord) {
  const struct {
    const char* what;
    std::vector<std::string> localRefuses;
    std::vector<std::string> sharedRefuses;
    bool canWriteShared;
    bool written;
  } cases[] = {
      {"both take it", {}, {}, true, true},
      {"the local suite refuses", {std::string(key)}, {}, true, false},
      {"the shared suite refuses", {}, {std::string(key)}, true, false},
      {"the refusing shared suite is not asked", {}, {std::string(key)}, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SettingsStore store(std::make_shared<RefusingSuite>(c.localRefuses),
                        std::make_shared<RefusingSuite>(c.sharedRefuses));
    // The result has to combine both suites: a shared suite that accepts must not hide a local
    // refusal. A suite that is not asked cannot make the save fail.
    const auto saved = store.save(recordSavedAt(0, 21), c.canWriteShared, Moment{7});
    EXPECT_EQ(saved.written, c.written);
    EXPECT_EQ(saved.settings, recordSavedAt(7, 21));
  }
  // A null local suite takes no writes, so the save reports failure even though no suite refused
  // it.
  EXPECT_FALSE(SettingsStore(nullptr).save(TesselSettings{}, true, Moment{1}).written);
}

// A record written by a newer keyboard, with a preset this one does not know.
PreferenceValue fromANewerKeyboard(double flickThreshold) {
  Json json = parseJson(encodeJson(recordSavedAt(900, flickThreshold)).value()).value();
  // The rest of the record stays valid, so the unknown preset alone is what keeps it from
  // decoding.
  json["preset"] = "iphone30fold";
  return toBytes(json.dump());
}

TEST_F(SettingsStoreTest, SaveKeepsACopyItCannotReadBeforeReplacingIt) {
  const std::string unreadableKey = std::string(key) + ".unreadable";
  const PreferenceValue newer = fromANewerKeyboard(31);
  // Guards the premise of the test: if this value decoded, the saves below would simply replace it
  // and nothing would be kept.
  ASSERT_EQ(decodeJson<TesselSettings>(toString(*newer.get<Bytes>())), std::nullopt);
  local->set(key, newer);
  shared->set(key, newer);

  // Not allowed to write the shared copy, the save leaves the shared suite as it was.
  EXPECT_TRUE(store.save(recordSavedAt(0, 22), false, Moment{1000}).written);
  EXPECT_EQ(local->value(key), stored(recordSavedAt(1000, 22)));
  EXPECT_EQ(local->value(unreadableKey), newer);
  EXPECT_EQ(shared->value(key), newer);
  EXPECT_EQ(shared->value(unreadableKey), std::nullopt);

  EXPECT_TRUE(store.save(recordSavedAt(0, 23), true, Moment{1100}).written);
  EXPECT_EQ(shared->value(key), stored(recordSavedAt(1100, 23)));
  // Only the shared suite still held the newer record at this save; the local one already had a
  // readable copy, so each suite sets copies aside on its own.
  EXPECT_EQ(shared->value(unreadableKey), newer);

  // A copy that reads leaves the kept one alone; only the latest unreadable copy is kept.
  EXPECT_TRUE(store.save(recordSavedAt(0, 24), true, Moment{1200}).written);
  EXPECT_EQ(local->value(unreadableKey), newer);
  const PreferenceValue notBytes = std::string("settings as text");
  local->set(key, notBytes);
  EXPECT_TRUE(store.save(recordSavedAt(0, 25), true, Moment{1300}).written);
  // A value that is not even bytes is kept as it was, type included, and takes the place of the
  // record kept earlier.
  EXPECT_EQ(local->value(unreadableKey), notBytes);
  EXPECT_EQ(shared->value(unreadableKey), newer);
  EXPECT_EQ(store.load(), recordSavedAt(1300, 25));
}

TEST(SettingsStore, AnUnreadableCopyThatCannotBeKeptIsNotReplaced) {
  const std::string unreadableKey = std::string(key) + ".unreadable";
  // Only the key for kept copies is refused. The settings key would accept a write, so an
  // unchanged value there shows that the save stopped before it.
  auto local = std::make_shared<RefusingSuite>(std::vector<std::string>{unreadableKey});
  local->stored().set(key, fromANewerKeyboard(31));
  SettingsStore store(local);

  EXPECT_FALSE(store.save(recordSavedAt(0, 22), false, Moment{1000}).written);
  EXPECT_EQ(local->value(key), fromANewerKeyboard(31));
  // A copy that reads needs no keeping, so it is replaced as usual.
  local->stored().set(key, stored(recordSavedAt(5, 20)));
  // With a readable copy in place the refused key is never asked for, so the refusal does not
  // matter.
  EXPECT_TRUE(store.save(recordSavedAt(0, 22), false, Moment{1000}).written);
  EXPECT_EQ(local->value(key), stored(recordSavedAt(1000, 22)));
}

TEST(SettingsStore, TwoProgramsShareTheRecordThroughFiles) {
  test::TemporaryDirectory directory;
  const auto sharedPath = directory.path() / "group" / "shared.json";
  // Each program has its own local file, and both open the same shared path through separate suite
  // objects, so a record can pass between them only through the file.
  SettingsStore keyboard(std::make_shared<FileSuite>(directory.path() / "keyboard.json"),
                         std::make_shared<FileSuite>(sharedPath));
  SettingsStore hostApp(std::make_shared<FileSuite>(directory.path() / "host.json"),
                        std::make_shared<FileSuite>(sharedPath));

  const TesselSettings fromHost = hostApp.save(test::fullSettings(), true, Moment{5000}).settings;
  // The keyboard has no local copy yet, so the shared one is the only candidate.
  EXPECT_EQ(keyboard.load(), fromHost);

  TesselSettings edited = keyboard.load();
  edited.haptics = true;
  const TesselSettings fromKeyboard = keyboard.save(edited, false, Moment{6000}).settings;
  // The keyboard's local copy, stamped 6000, now outranks the shared one from 5000.
  EXPECT_EQ(keyboard.load(), fromKeyboard);
  EXPECT_EQ(hostApp.load(), fromHost); // the keyboard was not allowed to write the shared copy
}

} // namespace
} // namespace tessel
