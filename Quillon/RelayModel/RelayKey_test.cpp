/*
 * Checks which key loadRelayKey picks from a store, a legacy source and a maker, what it writes or
 * removes on the way, and what it logs. The fakes keep their contents between calls, so loading
 * again from the same pair plays the next launch. Both fakes append to one CallLog, which lets a
 * test compare the order of calls across them, while a counting maker shows whether a new key was
 * asked for. The report test captures stderr and searches it for the keys in several encodings.
 */
#include "Quillon/RelayModel/RelayKey.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "TesselCore/base/Base64.h"
#include "TesselCore/relay/Pairing.h"

namespace quillon {
namespace {

using tessel::Bytes;
using tessel::MacRelay::pairURL;
using tessel::MacRelay::relayKeyLength;
using Status = KeyStore::Stored::Status;

// Distinct bytes from `first` on, wrapping, so that keys of the same length differ and cover
// NUL and 0xFF.
Bytes patterned(std::size_t length, std::uint8_t first) {
  Bytes bytes(length);
  for (std::size_t i = 0; i < length; ++i) {
    // The cast keeps the low eight bits: from 0xF5 the bytes run 0xF5, 0x00, 0x0B. As 11 is odd,
    // no value repeats within 256 bytes.
    bytes[i] = static_cast<std::uint8_t>(first + 11 * i);
  }
  return bytes;
}

const Bytes storedKey = patterned(relayKeyLength, 0x10);
const Bytes legacyKey = patterned(relayKeyLength, 0xF5);
const Bytes newKey = patterned(relayKeyLength, 0x80);

// Records every call in the order made, in a log shared with the other fakes.
using CallLog = std::vector<std::string>;

// Holds the log by reference, so the log must outlive the store; the tests declare it first.
class FakeStore final : public KeyStore {
public:
  explicit FakeStore(CallLog& log, Stored contents = {})
      : log_(log), contents_(std::move(contents)) {}

  Stored read() override {
    log_.push_back("store.read");
    return contents_;
  }
  bool write(const Bytes& key) override {
    log_.push_back("store.write");
    writes.push_back(key);
    // A failed write leaves the earlier contents in place, so a later read still gives what was
    // there before the attempt.
    if (writesSucceed) {
      contents_ = {.status = Status::found, .bytes = key};
    }
    return writesSucceed;
  }

  bool writesSucceed = true;
  std::vector<Bytes> writes; // every write asked for, successful or not

private:
  CallLog& log_;
  Stored contents_;
};

class FakeLegacy final : public LegacyKeySource {
public:
  // Inside the initializer, value names the parameter, which hides the member of the same name.
  FakeLegacy(CallLog& log, std::optional<Bytes> value) : value(std::move(value)), log_(log) {}

  std::optional<Bytes> read() override {
    log_.push_back("legacy.read");
    return value;
  }
  void remove() override {
    log_.push_back("legacy.remove");
    // Later reads give nothing, so a second load after a move can get the key from the store
    // alone.
    value.reset();
  }

  std::optional<Bytes> value;

private:
  CallLog& log_;
};

// The maker counts into the caller's variable, which must outlive it. It returns a copy of the
// result, so it can be called again and give the same key.
KeyMaker counting(std::optional<Bytes> result, int& calls) {
  return [result = std::move(result), &calls] {
    ++calls;
    return result;
  };
}

KeyStore::Stored found(Bytes bytes) {
  return {.status = Status::found, .bytes = std::move(bytes)};
}
const KeyStore::Stored missing{.status = Status::missing};
const KeyStore::Stored unreadable{.status = Status::unreadable};

// One row of the table: what the store, the legacy source and the maker offer and whether writes
// succeed, then the outcome. A row that sets writesExpected must also give an expected key,
// because the test dereferences it.
struct LoadCase {
  const char* name;
  KeyStore::Stored stored;
  std::optional<Bytes> legacy;
  std::optional<Bytes> made; // what the random source gives
  bool writesSucceed;
  std::optional<Bytes> expected;
  bool writesExpected; // one write of the expected key is asked for
  // When false, the legacy value must be unchanged, even if it has the wrong length and was passed
  // over.
  bool legacyRemoved;
  // True when the maker must be called once, even if what it gives is absent or of the wrong
  // length.
  bool makesKey;
};

TEST(RelayKeyLoading, ChoosesStoresAndMigratesTheKey) {
  // The stored, legacy and new keys differ, so the returned key shows which source it came from.
  // The first row offers all three to prove that the stored key wins.
  const std::vector<LoadCase> cases = {
      {"a stored 32-byte key is used as it is", found(storedKey), legacyKey, newKey, true,
       storedKey, false, false, false},
      {"a stored key of 31 bytes is replaced by a new one", found(patterned(31, 1)), std::nullopt,
       newKey, true, newKey, true, false, true},
      {"a stored key of 33 bytes is replaced by a new one", found(patterned(33, 1)), std::nullopt,
       newKey, true, newKey, true, false, true},
      {"an empty stored key is replaced by a new one", found({}), std::nullopt, newKey, true,
       newKey, true, false, true},
      {"a 32-byte legacy key moves into an empty store", missing, legacyKey, newKey, true,
       legacyKey, true, true, false},
      {"a 32-byte legacy key replaces a stored key of the wrong length", found(patterned(31, 1)),
       legacyKey, newKey, true, legacyKey, true, true, false},
      {"a legacy key of 31 bytes is not used", missing, patterned(31, 1), newKey, true, newKey,
       true, false, true},
      {"a legacy key of 33 bytes is not used", missing, patterned(33, 1), newKey, true, newKey,
       true, false, true},
      {"with no key anywhere a new one is made and stored", missing, std::nullopt, newKey, true,
       newKey, true, false, true},
      {"a failed random source gives no key", missing, std::nullopt, std::nullopt, true,
       std::nullopt, false, false, true},
      {"a failed random source leaves a wrong-length stored key alone", found(patterned(33, 1)),
       patterned(31, 1), std::nullopt, true, std::nullopt, false, false, true},
      {"a maker result of the wrong length is not used", missing, std::nullopt, patterned(31, 1),
       true, std::nullopt, false, false, true},
      {"an unreadable store gives no key and is not written", unreadable, legacyKey, newKey, true,
       std::nullopt, false, false, false},
      {"a legacy key that cannot be stored is used and kept", missing, legacyKey, newKey, false,
       legacyKey, true, false, false},
      {"a new key that cannot be stored is still used", missing, std::nullopt, newKey, false,
       newKey, true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh fakes for the row keep its writes and removals from reaching the next one.
    CallLog log;
    FakeStore store(log, c.stored);
    store.writesSucceed = c.writesSucceed;
    FakeLegacy legacy(log, c.legacy);
    int makerCalls = 0;

    // Capturing keeps the expected warnings out of the test output; their text is checked in the
    // report test below.
    testing::internal::CaptureStderr();
    const auto key = loadRelayKey(store, legacy, counting(c.made, makerCalls));
    testing::internal::GetCapturedStderr();

    EXPECT_EQ(key, c.expected);
    // A refused write counts here too, since the fake records the key before it decides the
    // result. Comparing the whole list also catches a second write.
    EXPECT_EQ(store.writes,
              c.writesExpected ? std::vector<Bytes>{*c.expected} : std::vector<Bytes>{});
    EXPECT_EQ(legacy.value, c.legacyRemoved ? std::nullopt : c.legacy);
    EXPECT_EQ(makerCalls, c.makesKey ? 1 : 0);
  }
}

// Calling an empty std::function would throw std::bad_function_call, so the loader has to test the
// maker before using it.
TEST(RelayKeyLoading, AbsentMakerGivesNoKey) {
  CallLog log;
  FakeStore store(log, missing);
  FakeLegacy legacy(log, std::nullopt);
  testing::internal::CaptureStderr();
  EXPECT_EQ(loadRelayKey(store, legacy, KeyMaker{}), std::nullopt);
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(store.writes.empty());
}

// The unpadded base64url key item of a pairing URL.
std::string keyItem(const std::string& url) {
  // The item is taken up to the end of the URL, so this relies on the key being the last one; 4 is
  // the length of "key=".
  const auto at = url.find("key=");
  return at == std::string::npos ? std::string() : url.substr(at + 4);
}

TEST(RelayKeyMigration, LegacyKeyKeepsItsPairingUrlOverLaterLaunches) {
  const std::string peer = "Zoë’s desk";
  const auto before = pairURL(peer, legacyKey);
  ASSERT_TRUE(before);
  // 32 bytes are 256 bits; at 6 bits a character that takes 43 characters without padding.
  EXPECT_EQ(keyItem(*before).size(), 43U);

  CallLog log;
  FakeStore store(log, missing);
  FakeLegacy legacy(log, legacyKey);
  int makerCalls = 0;
  const auto first = loadRelayKey(store, legacy, counting(newKey, makerCalls));
  ASSERT_TRUE(first);
  EXPECT_EQ(pairURL(peer, *first), before);
  // The store is written before the preference goes, so that no failure loses the key.
  EXPECT_EQ(log, (CallLog{"store.read", "legacy.read", "store.write", "legacy.remove"}));

  // The next launch finds it in the store alone.
  const auto second = loadRelayKey(store, legacy, counting(newKey, makerCalls));
  ASSERT_TRUE(second);
  EXPECT_EQ(pairURL(peer, *second), before);
  EXPECT_EQ(keyItem(*pairURL(peer, *second)), keyItem(*before));
  // The count spans both launches: neither the move nor the later read from the store may ask for
  // a new key.
  EXPECT_EQ(makerCalls, 0);
}

// Two loads share the same fakes: the first meets a store that refuses the write, the second one
// that accepts it.
TEST(RelayKeyMigration, FailedMoveIsRetriedByTheNextLaunch) {
  CallLog log;
  FakeStore store(log, missing);
  store.writesSucceed = false;
  FakeLegacy legacy(log, legacyKey);
  int makerCalls = 0;

  testing::internal::CaptureStderr();
  EXPECT_EQ(loadRelayKey(store, legacy, counting(newKey, makerCalls)), legacyKey);
  testing::internal::GetCapturedStderr();

  store.writesSucceed = true;
  EXPECT_EQ(loadRelayKey(store, legacy, counting(newKey, makerCalls)), legacyKey);
  // The first entry is the refused write and the second the retry, both with the same key.
  EXPECT_EQ(store.writes, (std::vector<Bytes>{legacyKey, legacyKey}));
  EXPECT_EQ(legacy.value, std::nullopt);
  EXPECT_EQ(makerCalls, 0);
}

// The format must give two digits for a byte, as the buffer has room for those and the closing
// NUL: 0x0B becomes 0b with %02x and 0B with %02X.
std::string hex(const Bytes& bytes, const char* format) {
  std::string text;
  for (const auto byte : bytes) {
    char pair[3];
    std::snprintf(pair, sizeof pair, format, byte);
    text += pair;
  }
  return text;
}

// Like LoadCase, but the outcome is only whether something is logged; the returned key is not
// checked here.
struct ReportCase {
  const char* name;
  KeyStore::Stored stored;
  std::optional<Bytes> legacy;
  std::optional<Bytes> made;
  bool writesSucceed;
  bool reports;
};

TEST(RelayKeyReports, ProblemsGoToStderrWithoutTheKey) {
  const std::vector<ReportCase> cases = {
      {"stored key used", found(storedKey), std::nullopt, newKey, true, false},
      {"legacy key moved", missing, legacyKey, newKey, true, false},
      {"new key stored", missing, std::nullopt, newKey, true, false},
      {"unreadable store", unreadable, legacyKey, newKey, true, true},
      {"stored key of the wrong length", found(patterned(33, 1)), std::nullopt, newKey, true, true},
      {"legacy key not stored", missing, legacyKey, newKey, false, true},
      {"new key not stored", missing, std::nullopt, newKey, false, true},
      {"random source failed", missing, std::nullopt, std::nullopt, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CallLog log;
    FakeStore store(log, c.stored);
    store.writesSucceed = c.writesSucceed;
    FakeLegacy legacy(log, c.legacy);
    int makerCalls = 0;

    testing::internal::CaptureStderr();
    loadRelayKey(store, legacy, counting(c.made, makerCalls));
    const std::string output = testing::internal::GetCapturedStderr();

    if (!c.reports) {
      // A normal load has to stay silent, including the move of a legacy key and the making of a
      // first one.
      EXPECT_EQ(output, "");
      continue;
    }
    // Qt's default message pattern puts the logging category before the text, which shows that the
    // warning went through relayLog.
    EXPECT_THAT(output, testing::StartsWith("quillon.relay: "));
    // The search covers all three keys, whichever the case used, as raw bytes, as hex in both
    // letter cases and in both base64 alphabets.
    for (const auto& key : {storedKey, legacyKey, newKey}) {
      for (const auto& form : {tessel::toString(key), hex(key, "%02x"), hex(key, "%02X"),
                               tessel::base64UrlEncode(key), tessel::base64Encode(key)}) {
        // A plain truth check: a failure message must not print the key either.
        EXPECT_TRUE(output.find(form) == std::string::npos) << "the report shows a key";
      }
    }
  }
}

} // namespace
} // namespace quillon
