/*
 * Covers the random relay key, the pairing URL in both directions, the code format and the key
 * derived from a code. sampleKey supplies a fixed key where a test needs repeatable text, while
 * the round trip uses fresh random keys. Derivation is tested both for how it reacts to its inputs
 * and against one fixed result.
 */
#include "TesselCore/relay/Pairing.h"

#include <gtest/gtest.h>

#include "TesselCore/base/Base64.h"

namespace tessel::MacRelay {
namespace {

// Values wrap at 256: index 0 gives 0xF8 and index 1 gives 248 + 13 = 261, stored as 5. The top
// six bits of 0xF8 are 62, which is "+" in plain base64 and "-" in the URL form.
Bytes sampleKey() {
  Bytes key(relayKeyLength);
  for (std::size_t index = 0; index < key.size(); ++index) {
    key[index] = static_cast<std::uint8_t>(0xF8 + index * 13); // hits "+" and "/" in base64
  }
  return key;
}

TEST(MakeRelayKey, GivesThirtyTwoFreshBytes) {
  const auto first = makeRelayKey();
  const auto second = makeRelayKey();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->size(), 32u);
  EXPECT_NE(*first, *second);
}

TEST(PairURL, CarriesPeerAndUnpaddedBase64UrlKey) {
  const auto key = sampleKey();
  const auto url = pairURL("Studio", key);
  ASSERT_TRUE(url);
  EXPECT_EQ(*url, "tessel://mac-pair?peer=Studio&key=" + base64UrlEncode(key));
  // The key is the last item and "Studio" holds no "key=", so everything after the first match is
  // the encoded key. Its 256 bits need 43 characters of six bits each.
  const auto keyPart = url->substr(url->find("key=") + 4);
  EXPECT_EQ(keyPart.size(), 43u);
  EXPECT_EQ(keyPart.find_first_of("=+/"), std::string::npos);
  EXPECT_EQ(pairURL("Studio", Bytes(31)), std::nullopt);
}

// The names contain characters with a meaning in URLs. Left unescaped, "a&key=b" would end the
// peer early and supply a false first key item.
TEST(PairURL, PeerNamesRoundTripThroughParsePair) {
  const char* peers[] = {"Ada's MacBook Pro", "居間のMac", "a&key=b", "100% + more", "😀#?/"};
  for (const char* peer : peers) {
    SCOPED_TRACE(peer);
    for (int round = 0; round < 8; ++round) {
      const auto key = makeRelayKey();
      ASSERT_TRUE(key);
      const auto url = pairURL(peer, *key);
      ASSERT_TRUE(url);
      EXPECT_EQ(parsePair(*url), (Pair{peer, *key}));
    }
  }
}

TEST(ParsePair, AcceptsOrRejects) {
  const auto key = sampleKey();
  const std::string k = base64UrlEncode(key);
  const std::string padded = k + "=";
  const struct {
    std::string url;
    bool accepted;
  } cases[] = {
      {"tessel://mac-pair?peer=A&key=" + k, true},
      {"tessel://mac-pair?peer=A&key=" + padded, true},
      {"tessel://mac-pair?key=" + k + "&peer=A", true},
      {"tessel://mac-pair?peer=A&peer=B&key=" + k, true},
      {"tessel://mac-pair?peer=A&key=" + k.substr(0, 42), false}, // 31 bytes
      {"tessel://mac-pair?peer=A&key=" + k + "AAAA", false},      // 35 bytes
      {"tessel://mac-pair?peer=A&key=" + k.substr(0, 42) + "!", false},
      {"tessel://mac-pair?peer=&key=" + k, false},
      {"tessel://mac-pair?peer&key=" + k, false},
      {"tessel://mac-pair?key=" + k, false},
      {"tessel://mac-pair?peer=A", false},
      {"tessel://mac-pair?peer=A&key", false},
      {"tessel://mac-pair", false},
      {"tessel://report?peer=A&key=" + k, false},
      {"tessel://Mac-Pair?peer=A&key=" + k, false},
      {"Tessel://mac-pair?peer=A&key=" + k, false},
      {"https://mac-pair?peer=A&key=" + k, false},
      {"tessel://mac-pair?peer=%ZZ&key=" + k, false},
      {"not a url", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    const auto pair = parsePair(c.url);
    EXPECT_EQ(pair.has_value(), c.accepted);
    // Every accepted case has "A" as its first peer and carries the sample key, so one pair of
    // checks serves them all, including the case where a second peer "B" must be ignored.
    if (pair) {
      EXPECT_EQ(pair->peer, "A");
      EXPECT_EQ(pair->key, key);
    }
  }
}

// "12\r\n" and " 123" are four bytes long, so only the digit check can refuse them; the full-width
// and Arabic digits are also too long in bytes.
TEST(IsValidCode, AcceptsExactlyFourAsciiDigits) {
  const struct {
    const char* code;
    bool valid;
  } cases[] = {
      {"0000", true},      {"1234", true}, {"123", false},    {"12345", false}, {"12a4", false},
      {"１２３４", false}, {"", false},    {"12\r\n", false}, {"١٢٣٤", false},  {" 123", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(isValidCode(c.code), c.valid);
  }
}

// Code and peer are changed one at a time, which shows that each affects the key by itself.
TEST(CodeKey, IsStableAndDependsOnCodeAndPeer) {
  const auto first = key("1234", "Studio");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->size(), 32u);
  EXPECT_EQ(key("1234", "Studio"), first);
  EXPECT_NE(key("1234", "Studio 2"), first);
  EXPECT_NE(key("1235", "Studio"), first);
}

// A fixed result catches a changed label, salt or hash, which would still pass the test above.
TEST(CodeKey, MatchesHkdfSha256WithThePairingLabel) {
  // Reference value computed independently (RFC 5869 HKDF-SHA256, salt = peer, info = label).
  const auto derived = key("0000", "居間のMac");
  ASSERT_TRUE(derived);
  EXPECT_EQ(base64Encode(*derived), "/ATcJQVI06j1eSY8dSUQbHn+ZGhpMmIo7QjqVfmIBD8=");
}

} // namespace
} // namespace tessel::MacRelay
