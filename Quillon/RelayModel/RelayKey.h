#pragma once
// Loading the relay key once per launch.

#include <functional>
#include <optional>

#include "Quillon/platform/KeyStore.h"
#include "TesselCore/base/Bytes.h"

namespace quillon {

// Source of fresh keys; absent when the secure random source fails.
using KeyMaker = std::function<std::optional<tessel::Bytes>()>;

// The relay key: the stored one when it has 32 bytes; else a 32-byte legacy key, moved into the
// store; else a new key from `makeKey`, stored. A stored value of another length is replaced.
// Absent when no key can be had safely: the random source failed, or the store holds
// something it cannot read (it is left as it is rather than overwritten). A new key that cannot
// be stored is still used for this launch.
std::optional<tessel::Bytes> loadRelayKey(KeyStore& store, LegacyKeySource& legacy,
                                          const KeyMaker& makeKey);

} // namespace quillon
