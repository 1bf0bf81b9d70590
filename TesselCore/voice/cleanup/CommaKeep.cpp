#include "TesselCore/voice/cleanup/CommaKeep.h"

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/Graphemes.h"

namespace tessel::CommaKeep {

namespace {

// Skipped when the texts are aligned.
constexpr std::array<std::string_view, 7> punctuation{"、", "。", "？", "！", "，", "?", "!"};
// The only marks ever removed.
constexpr std::array<std::string_view, 2> commas{"、", "，"};

template <std::size_t N>
bool isOneOf(std::string_view character, const std::array<std::string_view, N>& set) {
  for (const auto member : set) {
    if (character == member) {
      return true;
    }
  }
  return false;
}

// Characters as small integers, equal exactly when canonically equivalent.
class Interner {
public:
  int id(std::string_view character) {
    std::string storage;
    const std::string_view key = nfcView(character, storage);
    const auto [found, inserted] = ids_.try_emplace(std::string(key), next_);
    if (inserted) {
      ++next_;
    }
    return found->second;
  }

private:
  std::unordered_map<std::string, int> ids_;
  int next_ = 0;
};

struct Stripped {
  std::vector<int> characters;  // the characters outside the punctuation set
  std::vector<bool> markBefore; // [p]: a mark stood between stripped characters p-1 and p
};

Stripped strip(const std::vector<std::string_view>& characters, Interner& interner) {
  Stripped out;
  out.markBefore.assign(characters.size() + 1, false);
  for (const auto character : characters) {
    if (isOneOf(character, punctuation)) {
      out.markBefore[out.characters.size()] = true;
    } else {
      out.characters.push_back(interner.id(character));
    }
  }
  return out;
}

struct Difference {
  std::vector<bool> removed;  // per offset of the old sequence
  std::vector<bool> inserted; // per offset of the new sequence
};

// Myers' greedy forward algorithm (1986), as the platform's ordered-collection difference runs
// it: on diagonal k, come from k+1 (an insertion) when k = -d or (k != d and V[k-1] < V[k+1]),
// else from k-1 (a removal); the path is traced back by the same rule. Where several minimal
// scripts exist, this rule picks the same one as the platform, and that choice decides which
// commas stay.
Difference difference(const std::vector<int>& a, const std::vector<int>& b) {
  const auto n = static_cast<std::int64_t>(a.size());
  const auto m = static_cast<std::int64_t>(b.size());
  const std::int64_t most = n + m;
  std::vector<std::int64_t> v(static_cast<std::size_t>(2 * most + 3), 0);
  const auto at = [&](std::int64_t k) -> std::int64_t& {
    return v[static_cast<std::size_t>(k + most + 1)];
  };
  // Row d keeps V[k] for k = -d, -d+2, ..., d at index (k + d) / 2.
  std::vector<std::vector<std::int64_t>> rows;
  const auto fromAbove = [](std::int64_t k, std::int64_t d, auto&& value) {
    return k == -d || (k != d && value(k - 1) < value(k + 1));
  };
  std::int64_t final = 0;
  for (std::int64_t d = 0; d <= most; ++d) {
    bool done = false;
    for (std::int64_t k = -d; k <= d; k += 2) {
      std::int64_t x = fromAbove(k, d, at) ? at(k + 1) : at(k - 1) + 1;
      std::int64_t y = x - k;
      while (x < n && y < m && a[static_cast<std::size_t>(x)] == b[static_cast<std::size_t>(y)]) {
        ++x;
        ++y;
      }
      at(k) = x;
      if (x >= n && y >= m) {
        done = true;
      }
    }
    std::vector<std::int64_t> row;
    row.reserve(static_cast<std::size_t>(d + 1));
    for (std::int64_t k = -d; k <= d; k += 2) {
      row.push_back(at(k));
    }
    rows.push_back(std::move(row));
    if (done) {
      final = d;
      break;
    }
  }

  Difference out{std::vector<bool>(a.size(), false), std::vector<bool>(b.size(), false)};
  std::int64_t x = n;
  std::int64_t y = m;
  for (std::int64_t d = final; d > 0; --d) {
    const auto& previous = rows[static_cast<std::size_t>(d - 1)];
    const auto value = [&](std::int64_t k) {
      return previous[static_cast<std::size_t>((k + d - 1) / 2)];
    };
    const std::int64_t k = x - y;
    if (fromAbove(k, d, value)) {
      const std::int64_t previousX = value(k + 1);
      const std::int64_t previousY = previousX - (k + 1);
      out.inserted[static_cast<std::size_t>(previousY)] = true;
      x = previousX;
      y = previousY;
    } else {
      const std::int64_t previousX = value(k - 1);
      const std::int64_t previousY = previousX - (k - 1);
      out.removed[static_cast<std::size_t>(previousX)] = true;
      x = previousX;
      y = previousY;
    }
  }
  return out;
}

} // namespace

std::string dropAdded(std::string_view heard, std::string_view tidied) {
  Interner interner;
  const auto tidiedCharacters = graphemes(tidied);
  const Stripped h = strip(graphemes(heard), interner);
  const Stripped t = strip(tidiedCharacters, interner);
  if (t.characters.empty()) {
    return std::string(tidied);
  }
  const Difference diff = difference(h.characters, t.characters);

  // Each unchanged tidied character's position in the heard text.
  std::vector<std::optional<std::size_t>> map(t.characters.size());
  for (std::size_t j = 0, u = 0; j < h.characters.size() && u < t.characters.size();) {
    if (diff.removed[j]) {
      ++j;
    } else if (diff.inserted[u]) {
      ++u;
    } else {
      map[u++] = j++;
    }
  }

  std::string out;
  out.reserve(tidied.size());
  std::size_t k = 0;
  for (const auto character : tidiedCharacters) {
    if (isOneOf(character, commas) && k >= 1 && k < t.characters.size() && map[k - 1] && map[k] &&
        *map[k] == *map[k - 1] + 1 && !h.markBefore[*map[k - 1] + 1]) {
      continue;
    }
    out += character;
    if (!isOneOf(character, punctuation)) {
      ++k;
    }
  }
  return out;
}

} // namespace tessel::CommaKeep
