/*
 * Answers share queries on an estimate, per character or per key. A single key's share is read
 * from the full keyShares array, so the two agree to the last bit.
 */
#include "TesselCore/input/NextKanaEstimate.h"

#include "TesselCore/base/Canonical.h"
#include "TesselCore/input/NextKana.h"

namespace tessel {

double NextKanaEstimate::share(std::string_view character) const {
  std::string storage;
  const auto found = chars.find(NextKana::base(nfcView(character, storage)));
  return found == chars.end() ? 0 : found->second;
}

double NextKanaEstimate::shareOfKey(int key) const {
  if (key < 0 || key >= static_cast<int>(KanaTables::keyCount)) {
    return 0;
  }
  return keyShares()[static_cast<std::size_t>(key)];
}

std::array<double, KanaTables::keyCount> NextKanaEstimate::keyShares() const {
  std::array<double, KanaTables::keyCount> shares{};
  for (const auto& [character, share] : chars) {
    // A character on no key has index -1 and adds to no sum.
    if (const int key = NextKana::detail::keyIndex(character); key >= 0) {
      shares[static_cast<std::size_t>(key)] += share;
    }
  }
  return shares;
}

} // namespace tessel
