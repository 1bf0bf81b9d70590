/*
 * Tests the key file against a real file system: what is written comes back, in owner-only modes,
 * and a path that holds something unusable is told apart from one that holds nothing. Then tests
 * the older copy of the key in QSettings, and both together through loadRelayKey, which takes the
 * key from one or the other or makes a new one. Guards put the umask and the environment back, so
 * that no test changes them for the next.
 */
#include "Quillon/platform/linux/KeyFile.h"
#include "Quillon/platform/linux/SettingsLegacyKey.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QVariant>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "Quillon/RelayModel/RelayKey.h"
#include "TesselCore/relay/Pairing.h"
#include "TesselCore/testing/FileModes.h"
#include "TesselCore/testing/TemporaryDirectory.h"

namespace quillon {
namespace {

using tessel::Bytes;
using tessel::test::permissionsOf;
using tessel::test::TemporaryDirectory;
using tessel::test::UmaskGuard;
using Status = KeyStore::Stored::Status;
namespace fs = std::filesystem;

// Bytes rise by 9 from `first` and wrap at 256 through the cast: 0xF8 gives 0xF8, 0x01, 0x0A and
// so on. Patterns with different first bytes differ at every position, so one key cannot pass for
// another.
Bytes patterned(std::uint8_t first) {
  Bytes bytes(tessel::MacRelay::relayKeyLength);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<std::uint8_t>(first + 9 * i);
  }
  return bytes;
}

void writePlainFile(const fs::path& path, const Bytes& contents) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(contents.data()),
             static_cast<std::streamsize>(contents.size()));
}

// Sets or clears an environment variable for the guard's lifetime.
class EnvironmentGuard {
public:
  EnvironmentGuard(const char* name, const char* value) : name_(name) {
    // The old value is copied, since setenv may invalidate what getenv returned. A variable that
    // was not set leaves previous_ empty, which the destructor tells from one set to an empty
    // string.
    if (const char* previous = std::getenv(name)) {
      previous_ = previous;
    }
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~EnvironmentGuard() {
    if (previous_) {
      ::setenv(name_, previous_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  EnvironmentGuard(const EnvironmentGuard&) = delete;
  EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;

private:
  // Not copied: the string must outlive the guard, as the literals passed here do.
  const char* name_;
  std::optional<std::string> previous_;
};

TEST(KeyFileStorage, RoundTripsInOwnerOnlyFileAndDirectories) {
  // With no umask bits to narrow them, the 0600 and 0700 below can come only from the code that
  // creates the file and its directories.
  const UmaskGuard umask(0);
  const TemporaryDirectory directory("quillon-key");
  const fs::path data = directory.path() / "data";
  KeyFile file(data / "Quillon" / "relay.key");

  ASSERT_TRUE(file.write(patterned(0xF8))); // holds NUL, 0xFF and a newline
  const auto stored = file.read();
  EXPECT_EQ(stored.status, Status::found);
  EXPECT_EQ(stored.bytes, patterned(0xF8));
  EXPECT_EQ(permissionsOf(file.path()), 0600U);
  EXPECT_EQ(permissionsOf(data / "Quillon"), 0700U);
  EXPECT_EQ(permissionsOf(data), 0700U);

  ASSERT_TRUE(file.write(patterned(0x01)));
  EXPECT_EQ(file.read().bytes, patterned(0x01));
  EXPECT_EQ(permissionsOf(file.path()), 0600U);
  // Only the key itself: no temporary file is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(data / "Quillon"), fs::directory_iterator()), 1);
}

TEST(KeyFileStorage, WriteFailsWhenTheDirectoryCannotBeMade) {
  const TemporaryDirectory directory("quillon-key");
  // A plain file sits where the directory belongs, so nothing can be created beneath it. The last
  // check shows that the failed write left that file in place.
  writePlainFile(directory.path() / "Quillon", {'x'});
  KeyFile file(directory.path() / "Quillon" / "relay.key");
  EXPECT_FALSE(file.write(patterned(0)));
  EXPECT_TRUE(fs::is_regular_file(directory.path() / "Quillon"));
}

TEST(KeyFileReading, MissingOnlyWhenNothingIsThere) {
  const TemporaryDirectory directory("quillon-key");
  for (const auto& path :
       {directory.path() / "relay.key", directory.path() / "absent" / "Quillon" / "relay.key"}) {
    SCOPED_TRACE(path);
    const auto stored = KeyFile(path).read();
    EXPECT_EQ(stored.status, Status::missing);
    EXPECT_TRUE(stored.bytes.empty());
  }
}

TEST(KeyFileReading, SomethingElseInThePlaceOfTheFileIsUnreadable) {
  struct Case {
    const char* name;
    // Gets the full key path and creates whatever the case needs around it, including the parent
    // directory, which the loop below does not make.
    std::function<void(const fs::path& key)> place;
  };
  const std::vector<Case> cases = {
      {"a directory", [](const fs::path& key) { fs::create_directories(key); }},
      // Reading a FIFO without a writer would block the app for good.
      {"a FIFO",
       [](const fs::path& key) {
         fs::create_directories(key.parent_path());
         ASSERT_EQ(::mkfifo(key.c_str(), 0600), 0);
       }},
      {"a file in the place of its directory",
       [](const fs::path& key) { writePlainFile(key.parent_path(), {'x'}); }},
      // Only a path with nothing at it is missing: a link whose target has gone is something.
      {"a link whose target is gone",
       [](const fs::path& key) {
         fs::create_directories(key.parent_path());
         // The target is never created, so following the link gives ENOENT, the same error as for
         // a path with nothing at it.
         fs::create_symlink(key.parent_path() / "moved.key", key);
       }},
      {"a link to itself",
       [](const fs::path& key) {
         fs::create_directories(key.parent_path());
         fs::create_symlink(key, key);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TemporaryDirectory directory("quillon-key");
    const fs::path key = directory.path() / "Quillon" / "relay.key";
    c.place(key);
    EXPECT_EQ(KeyFile(key).read().status, Status::unreadable);
  }
}

TEST(KeyFileReading, AFileFarLongerThanAKeyIsReadOnlyFarEnoughToTellItIsNone) {
  const TemporaryDirectory directory("quillon-key");
  const fs::path key = directory.path() / "relay.key";
  writePlainFile(key, patterned(3));
  // 2 GiB, sparse: the file system stores none of it.
  fs::resize_file(key, std::uintmax_t{2} << 30);

  const auto stored = KeyFile(key).read();
  // An overlong file still counts as found: KeyFile does not judge the length, and the caller can
  // tell from the size that this is no key.
  EXPECT_EQ(stored.status, Status::found);
  EXPECT_GT(stored.bytes.size(), tessel::MacRelay::relayKeyLength);
  // At most 4097 bytes of the 2 GiB: the limit of 4096 and the one byte past it.
  EXPECT_LE(stored.bytes.size(), KeyFile::readLimit + 1);
  const Bytes start = patterned(3);
  EXPECT_TRUE(std::equal(start.begin(), start.end(), stored.bytes.begin()));
}

TEST(KeyFileReading, WiderPermissionsAreNarrowedToTheOwner) {
  const TemporaryDirectory directory("quillon-key");
  const fs::path key = directory.path() / "relay.key";
  writePlainFile(key, patterned(7));
  // The mode is set afresh each time, as the read before may have changed it. 0640 & 0077 is 040,
  // so the file ends as 0600; 0400 & 0077 is 0, so it stays 0400 and is not widened to 0600.
  for (const mode_t mode : {0644, 0666, 0640, 0604, 0400}) {
    SCOPED_TRACE(testing::Message() << "mode " << std::oct << mode);
    ::chmod(key.c_str(), mode);
    const auto stored = KeyFile(key).read();
    EXPECT_EQ(stored.status, Status::found);
    EXPECT_EQ(stored.bytes, patterned(7));
    // Narrower modes are the owner's choice and stay.
    EXPECT_EQ(permissionsOf(key), (mode & 0077) != 0 ? 0600U : mode);
  }
}

TEST(KeyFilePaths, DefaultPathIsInTheUserDataDirectory) {
  {
    const EnvironmentGuard dataHome("XDG_DATA_HOME", "/srv/tester/data");
    EXPECT_EQ(KeyFile::defaultPath(), fs::path("/srv/tester/data/Quillon/relay.key"));
  }
  // With XDG_DATA_HOME unset, the path falls back to .local/share under HOME. The ë also has to
  // survive the way through QString into a path.
  const EnvironmentGuard dataHome("XDG_DATA_HOME", nullptr);
  const EnvironmentGuard home("HOME", "/home/tëster");
  EXPECT_EQ(KeyFile::defaultPath(), fs::path("/home/tëster/.local/share/Quillon/relay.key"));
}

// Settings in a file of their own, as the app's settings would be.
class SettingsFile {
public:
  // Uses directory_, which must therefore stay declared before path_: members are initialized in
  // the order of their declaration.
  SettingsFile() : path_(QString::fromStdString((directory_.path() / "Quillon.conf").string())) {}

  const QString& path() const { return path_; }
  // Gives a new QSettings on the same file each time. Destroying it writes out pending changes, so
  // a one-statement open()->setValue(...) has reached the file by the statement's end.
  std::unique_ptr<QSettings> open() const {
    return std::make_unique<QSettings>(path_, QSettings::IniFormat);
  }

private:
  TemporaryDirectory directory_{"quillon-settings"};
  QString path_;
};

QByteArray toQByteArray(const Bytes& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())};
}

TEST(SettingsLegacyKeyReading, BytesComeBackFromTheFileUnchanged) {
  const SettingsFile file;
  file.open()->setValue(SettingsLegacyKey::preferenceKey, toQByteArray(patterned(0xF8)));
  const auto settings = file.open();
  EXPECT_EQ(SettingsLegacyKey(settings.get()).read(), patterned(0xF8));
}

TEST(SettingsLegacyKeyReading, AnythingButBytesIsNoKey) {
  const std::vector<std::pair<const char*, std::optional<QVariant>>> cases = {
      {"nothing", std::nullopt},
      {"empty bytes", QVariant(QByteArray())},
      {"text", QVariant(QString("AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8"))},
      {"a number", QVariant(42)},
  };
  for (const auto& [name, value] : cases) {
    SCOPED_TRACE(name);
    const SettingsFile file;
    if (value) {
      file.open()->setValue(SettingsLegacyKey::preferenceKey, *value);
    }
    const auto settings = file.open();
    EXPECT_EQ(SettingsLegacyKey(settings.get()).read(), std::nullopt);
  }
}

TEST(SettingsLegacyKeyRemoval, RemovesOnlyTheKeyAndWritesTheFile) {
  const SettingsFile file;
  {
    const auto settings = file.open();
    settings->setValue(SettingsLegacyKey::preferenceKey, toQByteArray(patterned(1)));
    settings->setValue("launchAtLogin", true);
  }
  const auto settings = file.open();
  SettingsLegacyKey legacy(settings.get());
  // `settings` stays open to the end of the test, so its destructor cannot be what writes the
  // removal out for the reader below.
  legacy.remove();
  EXPECT_EQ(legacy.read(), std::nullopt);

  // Another reader of the file, while the first settings object is still open.
  const auto other = file.open();
  EXPECT_FALSE(other->contains(SettingsLegacyKey::preferenceKey));
  EXPECT_TRUE(other->value("launchAtLogin").toBool());
}

TEST(RelayKeyOnDisk, LegacyPreferenceMovesIntoTheKeyFile) {
  const UmaskGuard umask(0);
  const TemporaryDirectory directory("quillon-key");
  const SettingsFile settingsFile;
  settingsFile.open()->setValue(SettingsLegacyKey::preferenceKey, toQByteArray(patterned(0x42)));
  const fs::path keyPath = directory.path() / "Quillon" / "relay.key";

  // The first launch finds no file and takes the key from the settings; the second finds the
  // settings entry gone and must get the same key from the file. A fresh key from makeRelayKey
  // would not match the pattern.
  for (int launch = 1; launch <= 2; ++launch) {
    SCOPED_TRACE(testing::Message() << "launch " << launch);
    KeyFile file(keyPath);
    const auto settings = settingsFile.open();
    SettingsLegacyKey legacy(settings.get());
    EXPECT_EQ(loadRelayKey(file, legacy, tessel::MacRelay::makeRelayKey), patterned(0x42));
    EXPECT_EQ(file.read().bytes, patterned(0x42));
    EXPECT_EQ(permissionsOf(keyPath), 0600U);
    EXPECT_FALSE(settingsFile.open()->contains(SettingsLegacyKey::preferenceKey));
  }
}

TEST(RelayKeyOnDisk, ALinkWhoseTargetIsGoneKeepsRelayingOffAndIsLeftAlone) {
  const TemporaryDirectory directory("quillon-key");
  const SettingsFile settingsFile;
  settingsFile.open()->setValue(SettingsLegacyKey::preferenceKey, toQByteArray(patterned(0x42)));
  const fs::path keyPath = directory.path() / "Quillon" / "relay.key";
  const fs::path target = directory.path() / "elsewhere" / "relay.key";
  fs::create_directories(keyPath.parent_path());
  // The target's directory is never made, so the read gives unreadable, not missing. The checks
  // below show that loadRelayKey then neither replaces the link, nor writes through it, nor uses
  // up the key in the settings.
  fs::create_symlink(target, keyPath);

  KeyFile file(keyPath);
  const auto settings = settingsFile.open();
  SettingsLegacyKey legacy(settings.get());
  testing::internal::CaptureStderr();
  EXPECT_EQ(loadRelayKey(file, legacy, tessel::MacRelay::makeRelayKey), std::nullopt);
  const std::string output = testing::internal::GetCapturedStderr();

  EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
  EXPECT_TRUE(fs::is_symlink(keyPath));
  EXPECT_EQ(fs::read_symlink(keyPath), target);
  // symlink_status does not follow links, so this shows that nothing at all was put at the target,
  // not even another link.
  EXPECT_FALSE(fs::exists(fs::symlink_status(target)));
  EXPECT_TRUE(settingsFile.open()->contains(SettingsLegacyKey::preferenceKey));
}

TEST(RelayKeyOnDisk, AFileFarLongerThanAKeyIsReplacedByANewKey) {
  const TemporaryDirectory directory("quillon-key");
  const SettingsFile settingsFile;
  const fs::path keyPath = directory.path() / "relay.key";
  writePlainFile(keyPath, patterned(5));
  fs::resize_file(keyPath, std::uintmax_t{2} << 30);

  KeyFile file(keyPath);
  const auto settings = settingsFile.open();
  SettingsLegacyKey legacy(settings.get());
  testing::internal::CaptureStderr();
  const auto key = loadRelayKey(file, legacy, tessel::MacRelay::makeRelayKey);
  // Ends the capture and drops the text. It has to run before ASSERT_TRUE, which may leave the
  // test early.
  testing::internal::GetCapturedStderr();

  ASSERT_TRUE(key);
  EXPECT_EQ(key->size(), tessel::MacRelay::relayKeyLength);
  // The file shrinks from 2 GiB to the length of one key, so the old contents are gone and not
  // just overwritten at the start.
  EXPECT_EQ(fs::file_size(keyPath), tessel::MacRelay::relayKeyLength);
  EXPECT_EQ(file.read().bytes, *key);
}

} // namespace
} // namespace quillon
