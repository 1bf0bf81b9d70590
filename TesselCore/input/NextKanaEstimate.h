#pragma once
// A guess at the kana that comes next in the reading being composed: a share per kana, the kana
// reduced to their base forms (が counts as か), as NextKana computes it.

#include <array>
#include <map>
#include <string>
#include <string_view>

#include "TesselCore/input/KanaTables.h"

namespace tessel {

struct NextKanaEstimate {
  // Share per character, keyed by NFC text. The shares of an estimate from candidate readings
  // add up to 1.
  std::map<std::string, double> chars;

  // The share of the character's base form; 0 when the estimate has none.
  double share(std::string_view character) const;

  // The sum of the shares of every character whose base form belongs to the centre key; 0 for
  // a key that none belongs to and for an index outside the key table.
  double shareOfKey(int key) const;

  // shareOfKey for all twelve keys at once, summed alike, in one walk over the characters.
  std::array<double, KanaTables::keyCount> keyShares() const;

  bool operator==(const NextKanaEstimate&) const = default;
};

} // namespace tessel
