/*
 * Makes and reads the two kinds of pairing secret. A random relay key travels inside a URL that
 * pairURL writes and parsePair reads back, both using the same item names and the same key length
 * check. A key can instead be derived from a short code and the peer name through HKDF. Failures
 * come back as absent values, and no state is kept between calls.
 */
#include "TesselCore/relay/Pairing.h"

#include <algorithm>
#include <memory>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/rand.h>

#include "TesselCore/base/Ascii.h"
#include "TesselCore/base/Base64.h"
#include "TesselCore/base/Url.h"

namespace tessel::MacRelay {
namespace {

constexpr std::string_view peerItem = "peer";
constexpr std::string_view keyItem = "key";

// Returns an empty result on any OpenSSL failure. Callers can tell that from success only when
// they ask for a nonzero length.
Bytes hkdfSha256(std::string_view inputKey, std::string_view salt, std::string_view info,
                 std::size_t length) {
  const std::unique_ptr<EVP_KDF, decltype(&EVP_KDF_free)> kdf(
      EVP_KDF_fetch(nullptr, "HKDF", nullptr), EVP_KDF_free);
  if (!kdf) {
    return {};
  }
  const std::unique_ptr<EVP_KDF_CTX, decltype(&EVP_KDF_CTX_free)> context(
      EVP_KDF_CTX_new(kdf.get()), EVP_KDF_CTX_free);
  if (!context) {
    return {};
  }
  // OpenSSL takes these parameters as non-const pointers but only reads them.
  auto* digest = const_cast<char*>("SHA256");
  auto* key = const_cast<char*>(inputKey.data());
  auto* saltBytes = const_cast<char*>(salt.data());
  auto* infoBytes = const_cast<char*>(info.data());
  // The parameters hold pointers, not copies, so the viewed texts must live until the derive call
  // below returns. A size of 0 for the digest name makes OpenSSL measure the string itself.
  const OSSL_PARAM params[] = {
      OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, key, inputKey.size()),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, saltBytes, salt.size()),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_INFO, infoBytes, info.size()),
      OSSL_PARAM_construct_end(),
  };
  Bytes output(length);
  if (EVP_KDF_derive(context.get(), output.data(), output.size(), params) != 1) {
    return {};
  }
  return output;
}

} // namespace

std::optional<Bytes> makeRelayKey() {
  Bytes key(relayKeyLength);
  // RAND_bytes reports success only as 1; comparing with 1 catches both 0 and negative results.
  if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1) {
    return std::nullopt;
  }
  return key;
}

std::optional<std::string> pairURL(std::string_view peer, const Bytes& key) {
  if (key.size() != relayKeyLength) {
    return std::nullopt;
  }
  const Url url{.scheme = std::string(pairScheme),
                .host = std::string(pairHost),
                .query = encodeQuery({{std::string(peerItem), std::string(peer)},
                                      {std::string(keyItem), base64UrlEncode(key)}})};
  return url.text();
}

std::optional<Pair> parsePair(std::string_view text) {
  const auto url = Url::parse(text);
  if (!url || url->scheme != pairScheme || url->host != pairHost) {
    return std::nullopt;
  }
  const auto items = url->queryItems();
  if (!items) {
    return std::nullopt;
  }
  auto peer = firstValue(*items, peerItem);
  const auto encodedKey = firstValue(*items, keyItem);
  // A key item without a value, as in "peer=A&key", is refused here just like a missing one.
  if (!peer || peer->empty() || !encodedKey) {
    return std::nullopt;
  }
  // The length is checked after decoding: 42 characters carry 252 bits, which make only 31 whole
  // bytes, so such a key is refused.
  auto key = base64UrlDecode(*encodedKey);
  if (!key || key->size() != relayKeyLength) {
    return std::nullopt;
  }
  return Pair{std::move(*peer), std::move(*key)};
}

// The size counts bytes, so four full-width digits, at three UTF-8 bytes each, measure 12 and
// fail.
bool isValidCode(std::string_view code) {
  return code.size() == pairingCodeLength && isAsciiDigits(code);
}

std::optional<Bytes> key(std::string_view code, std::string_view peer) {
  auto derived = hkdfSha256(code, peer, pairingLabel, relayKeyLength);
  if (derived.empty()) {
    return std::nullopt;
  }
  return derived;
}

} // namespace tessel::MacRelay
