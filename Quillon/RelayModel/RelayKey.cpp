#include "Quillon/RelayModel/RelayKey.h"

#include "Quillon/RelayModel/RelayLog.h"
#include "TesselCore/relay/Pairing.h"

namespace quillon {
namespace {

using tessel::Bytes;
using tessel::MacRelay::relayKeyLength;

bool hasKeyLength(const Bytes& key) {
  return key.size() == relayKeyLength;
}

// One warning about what happened to the key. The messages are fixed texts: the key itself, or
// anything derived from it, never reaches the log.
void report(const char* message) {
  qCWarning(relayLog, "%s", message);
}

// A fresh key, absent unless the maker gives one of the right length: a key that is not fully
// from the secure random source is never used.
std::optional<Bytes> freshKey(const KeyMaker& makeKey) {
  if (!makeKey) {
    return std::nullopt;
  }
  auto key = makeKey();
  if (!key || !hasKeyLength(*key)) {
    return std::nullopt;
  }
  return key;
}

} // namespace

std::optional<Bytes> loadRelayKey(KeyStore& store, LegacyKeySource& legacy,
                                  const KeyMaker& makeKey) {
  auto stored = store.read();
  switch (stored.status) {
  case KeyStore::Stored::Status::unreadable:
    // Writing a new key over it would end every pairing for what may be a passing problem.
    report("the relay key store holds something that cannot be read; it is left as it is and "
           "relaying stays off");
    return std::nullopt;
  case KeyStore::Stored::Status::found:
    if (hasKeyLength(stored.bytes)) {
      return std::move(stored.bytes);
    }
    report("the stored relay key has the wrong length; it is replaced and earlier pairings end");
    break;
  case KeyStore::Stored::Status::missing:
    break;
  }

  if (auto legacyKey = legacy.read(); legacyKey && hasKeyLength(*legacyKey)) {
    // The preference goes only once the key is safely in the store, so that a failed move can
    // be retried by a later launch.
    if (store.write(*legacyKey)) {
      legacy.remove();
    } else {
      report("the relay key could not be moved from the settings into the key store; it stays "
             "in the settings for now");
    }
    return legacyKey;
  }

  auto key = freshKey(makeKey);
  if (!key) {
    report("no relay key could be made: the secure random source failed");
    return std::nullopt;
  }
  // The key is strong either way; without the store, pairings last until the app quits.
  if (!store.write(*key)) {
    report("the new relay key could not be stored; pairings made now end when the app quits");
  }
  return key;
}

} // namespace quillon
