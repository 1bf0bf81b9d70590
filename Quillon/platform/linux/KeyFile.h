#pragma once
// The relay key in a file readable by its owner only (file 0600, directory 0700).

#include <cstddef>
#include <filesystem>

#include "Quillon/platform/KeyStore.h"

namespace quillon {

class KeyFile final : public KeyStore {
public:
  // A file longer than this holds no key, so reading stops one byte past it: enough to tell,
  // whatever was put in the key's place.
  static constexpr std::size_t readLimit = 4096;

  explicit KeyFile(std::filesystem::path path);

  // <user data directory>/Quillon/relay.key (~/.local/share/Quillon/relay.key by default).
  static std::filesystem::path defaultPath();

  Stored read() override;
  bool write(const tessel::Bytes& key) override;

  const std::filesystem::path& path() const { return path_; }

private:
  std::filesystem::path path_;
};

} // namespace quillon
