#pragma once
// Where the relay key is kept, and where earlier installations kept it.

#include <optional>

#include "TesselCore/base/Bytes.h"

namespace quillon {

// The secret store of the relay key, readable by its owner only.
class KeyStore {
public:
  struct Stored {
    enum class Status { found, missing, unreadable };
    Status status = Status::missing;
    // When found. A store may stop reading a value far longer than a key and give only its
    // start, which is no key either.
    tessel::Bytes bytes;
  };

  virtual ~KeyStore() = default;
  // What is stored; `unreadable` when something is there but cannot be read.
  virtual Stored read() = 0;
  // Stores the bytes, replacing what was there; false on failure.
  virtual bool write(const tessel::Bytes& key) = 0;
};

// The "relay.key" preference of earlier installations.
class LegacyKeySource {
public:
  virtual ~LegacyKeySource() = default;
  virtual std::optional<tessel::Bytes> read() = 0;
  virtual void remove() = 0;
};

} // namespace quillon
