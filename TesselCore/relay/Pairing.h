#pragma once
// Pairing: the 32-byte relay key, the pairing URL shown as a QR code, and the key derived
// from a four-digit code.

#include <optional>
#include <string>
#include <string_view>

#include "TesselCore/base/Bytes.h"

namespace tessel::MacRelay {

inline constexpr std::size_t relayKeyLength = 32;
inline constexpr std::size_t pairingCodeLength = 4;
inline constexpr std::string_view pairScheme = "tessel";
inline constexpr std::string_view pairHost = "mac-pair";
// HKDF info of the code key: fixed, 20 ASCII bytes, the same wherever the key is derived.
inline constexpr std::string_view pairingLabel = "tessel-mac-relay-v01";
static_assert(pairingLabel.size() == 20);

struct Pair {
  std::string peer;
  Bytes key;
  bool operator==(const Pair&) const = default;
};

// 32 fresh bytes from the secure random source; absent when the source fails, so that a key
// is never made from anything else.
std::optional<Bytes> makeRelayKey();

// tessel://mac-pair?peer=<name>&key=<unpadded base64url of the key>; absent when the key is
// not 32 bytes.
std::optional<std::string> pairURL(std::string_view peer, const Bytes& key);

// The peer and key of a pairing URL; absent for another scheme or host, a missing or empty
// peer, or a key that does not decode to 32 bytes. The first item of a name wins.
std::optional<Pair> parsePair(std::string_view url);

// True for exactly four ASCII digits.
bool isValidCode(std::string_view code);

// HKDF-SHA256 of the code, salted with the peer name, with the pairing label as info:
// 32 bytes, absent only when the crypto library fails.
std::optional<Bytes> key(std::string_view code, std::string_view peer);

} // namespace tessel::MacRelay
