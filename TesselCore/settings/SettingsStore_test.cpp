#include "TesselCore/settings/SettingsStore.h"

#include <gtest/gtest.h>

#include "TesselCore/base/FileSuite.h"
#include "TesselCore/base/MemorySuite.h"
#include "TesselCore/base/TestFiles_test.h"
#include "TesselCore/geometry/JsonPrinters_test.h"
#include "TesselCore/settings/FullSettings_test.h"

namespace tessel {
namespace {

constexpr std::string_view key = "tessel.settings.v1";

// A record told apart by its flick threshold, saved at the given moment.
TesselSettings recordSavedAt(double seconds, double flickThreshold) {
  TesselSettings settings;
  settings.savedAt = Moment{seconds};
  settings.flickThreshold = flickThreshold;
  return settings;
}

PreferenceValue stored(const TesselSettings& settings) {
  return toBytes(encodeJson(settings).value());
}

class SettingsStoreTest : public testing::Test {
protected:
  std::shared_ptr<MemorySuite> local = std::make_shared<MemorySuite>();
  std::shared_ptr<MemorySuite> shared = std::make_shared<MemorySuite>();
  SettingsStore store{local, shared};
};

TEST_F(SettingsStoreTest, LoadTakesTheLaterCopyAndTheLocalOneOnATie) {
  const TesselSettings earlier = recordSavedAt(100, 11);
  const TesselSettings later = recordSavedAt(200, 22);
  const TesselSettings tiedShared = recordSavedAt(100, 33);
  const PreferenceValue undecodable = toBytes(R"({"version":8})");
  const PreferenceValue notJson = toBytes("not json");
  const PreferenceValue text = std::string(encodeJson(later).value()); // a string, not bytes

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
  EXPECT_EQ(local->value(key), stored(old));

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
  EXPECT_EQ(loaded.savedAt, Moment{300});
  EXPECT_EQ(loaded.version, 8);
  EXPECT_EQ(loaded.auxHeight, 44);
  EXPECT_EQ(loaded.flickThreshold, 24);
}

TEST_F(SettingsStoreTest, SaveStampsTheRecordAndWritesTheSharedCopyOnlyWhenAllowed) {
  const TesselSettings settings = recordSavedAt(5, 19);
  const TesselSettings stamped = recordSavedAt(1000, 19);

  EXPECT_EQ(store.save(settings, false, Moment{1000}), stamped);
  EXPECT_EQ(local->value(key), stored(stamped));
  EXPECT_EQ(shared->value(key), std::nullopt);

  EXPECT_EQ(store.save(settings, true, Moment{2000}), recordSavedAt(2000, 19));
  EXPECT_EQ(local->value(key), stored(recordSavedAt(2000, 19)));
  EXPECT_EQ(shared->value(key), local->value(key));
  EXPECT_EQ(store.load(), recordSavedAt(2000, 19));
}

TEST(SettingsStore, WithoutASharedSuiteSavesAndLoadsTheLocalCopy) {
  auto local = std::make_shared<MemorySuite>();
  SettingsStore store(local);
  EXPECT_EQ(store.load(), TesselSettings{});
  const TesselSettings saved = store.save(test::fullSettings(), true, Moment{42});
  EXPECT_EQ(saved.savedAt, Moment{42});
  EXPECT_EQ(local->keys(), std::vector<std::string>{std::string(key)});
  EXPECT_EQ(store.load(), saved);
}

TEST(SettingsStore, ARecordThatCannotBeEncodedIsNotWritten) {
  auto local = std::make_shared<MemorySuite>();
  auto shared = std::make_shared<MemorySuite>();
  SettingsStore store(local, shared);
  store.save(recordSavedAt(1, 20), true, Moment{1});

  TesselSettings broken;
  broken.rightMargin = std::numeric_limits<double>::infinity();
  const TesselSettings returned = store.save(broken, true, Moment{2});
  EXPECT_EQ(returned.savedAt, Moment{2});
  EXPECT_EQ(returned.rightMargin, broken.rightMargin);
  EXPECT_EQ(store.load(), recordSavedAt(1, 20));
}

TEST(SettingsStore, TwoProgramsShareTheRecordThroughFiles) {
  test::TemporaryDirectory directory;
  const auto sharedPath = directory.path() / "group" / "shared.json";
  SettingsStore keyboard(std::make_shared<FileSuite>(directory.path() / "keyboard.json"),
                         std::make_shared<FileSuite>(sharedPath));
  SettingsStore hostApp(std::make_shared<FileSuite>(directory.path() / "host.json"),
                        std::make_shared<FileSuite>(sharedPath));

  const TesselSettings fromHost = hostApp.save(test::fullSettings(), true, Moment{5000});
  EXPECT_EQ(keyboard.load(), fromHost);

  TesselSettings edited = keyboard.load();
  edited.haptics = true;
  const TesselSettings fromKeyboard = keyboard.save(edited, false, Moment{6000});
  EXPECT_EQ(keyboard.load(), fromKeyboard);
  EXPECT_EQ(hostApp.load(), fromHost); // the keyboard was not allowed to write the shared copy
}

} // namespace
} // namespace tessel
