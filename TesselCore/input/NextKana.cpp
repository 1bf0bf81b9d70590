#include "TesselCore/input/NextKana.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/Graphemes.h"
#include "TesselCore/base/Scalars.h"
#include "TesselCore/input/KanaTables.h"

namespace tessel::NextKana {
namespace {

// Lets the maps below find a std::string_view without building a string.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const {
    return std::hash<std::string_view>{}(text);
  }
};
template <class T> using TextMap = std::unordered_map<std::string, T, TextHash, std::equal_to<>>;

// Variant → base form, all in NFC.
constexpr std::array<std::pair<std::string_view, std::string_view>, 36> baseForms = {{
    {"が", "か"}, {"ぎ", "き"}, {"ぐ", "く"}, {"げ", "け"}, {"ご", "こ"}, {"ざ", "さ"},
    {"じ", "し"}, {"ず", "す"}, {"ぜ", "せ"}, {"ぞ", "そ"}, {"だ", "た"}, {"ぢ", "ち"},
    {"づ", "つ"}, {"で", "て"}, {"ど", "と"}, {"ば", "は"}, {"び", "ひ"}, {"ぶ", "ふ"},
    {"べ", "へ"}, {"ぼ", "ほ"}, {"ぱ", "は"}, {"ぴ", "ひ"}, {"ぷ", "ふ"}, {"ぺ", "へ"},
    {"ぽ", "ほ"}, {"ぁ", "あ"}, {"ぃ", "い"}, {"ぅ", "う"}, {"ぇ", "え"}, {"ぉ", "お"},
    {"っ", "つ"}, {"ゃ", "や"}, {"ゅ", "ゆ"}, {"ょ", "よ"}, {"ゎ", "わ"}, {"ゔ", "う"},
}};

const TextMap<std::string_view>& baseMap() {
  static const TextMap<std::string_view> map(baseForms.begin(), baseForms.end());
  return map;
}

// The base form of an NFC text; the text itself when it has none.
std::string_view nfcBase(std::string_view nfcCharacter) {
  const auto& map = baseMap();
  const auto found = map.find(nfcCharacter);
  return found == map.end() ? nfcCharacter : found->second;
}

// Centre key per NFC character, for the base forms of the kana table and for every variant of
// them, so that one look-up answers key(of:).
const TextMap<int>& keyMap() {
  static const TextMap<int> map = [] {
    TextMap<int> keys;
    const auto add = [&](int index, std::string_view entry) {
      if (graphemeCount(entry) == 1) {
        keys.emplace(std::string(nfcBase(nfcKey(entry))), index);
      }
    };
    const auto& table = KanaTables::kana();
    for (std::size_t index = 0; index < table.size(); ++index) {
      const FlickKey& key = table[index];
      if (key.kind != FlickKey::Kind::chars) {
        continue;
      }
      for (const auto& entry : key.flick) {
        if (entry) {
          add(static_cast<int>(index), *entry);
        }
      }
      for (const auto& entry : key.toggle) {
        add(static_cast<int>(index), entry);
      }
    }
    for (const auto& [variant, base] : baseForms) {
      if (const auto found = keys.find(base); found != keys.end()) {
        keys.emplace(std::string(variant), found->second);
      }
    }
    return keys;
  }();
  return map;
}

// Nearly every character of the table lies in U+3000..U+30FF (CJK punctuation, hiragana, the
// long-vowel mark), which UTF-8 writes as E3 80 80..E3 83 BF. Those are looked up by scalar in
// a flat table, which key shares per touch need; the others go through the map.
constexpr std::size_t denseCount = 0x100;
constexpr std::int8_t noKey = -1;

// The place of a character in the flat table; denseCount for any other text.
std::size_t denseIndex(std::string_view text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  if (text.size() != 3 || bytes[0] != 0xE3 || bytes[1] < 0x80 || bytes[1] > 0x83 ||
      !isUtf8Continuation(text[2])) {
    return denseCount;
  }
  return (static_cast<std::size_t>(bytes[1] & 0x03) << 6) | (bytes[2] & 0x3F);
}

const std::array<std::int8_t, denseCount>& denseKeys() {
  static const std::array<std::int8_t, denseCount> keys = [] {
    std::array<std::int8_t, denseCount> result;
    result.fill(noKey);
    for (const auto& [text, key] : keyMap()) {
      if (const std::size_t index = denseIndex(text); index < denseCount) {
        result[index] = static_cast<std::int8_t>(key);
      }
    }
    return result;
  }();
  return keys;
}

// The key of an NFC character, or noKey. Plain integers on this path: an optional result
// passes through memory, which costs more than the look-up on the walk over an estimate.
int nfcKeyOf(std::string_view nfcCharacter) {
  if (const std::size_t index = denseIndex(nfcCharacter); index < denseCount) {
    return denseKeys()[index];
  }
  const auto& map = keyMap();
  const auto found = map.find(nfcCharacter);
  return found == map.end() ? noKey : found->second;
}

} // namespace

std::string base(std::string_view character) {
  std::string storage;
  const std::string_view nfc = nfcView(character, storage);
  const auto& map = baseMap();
  const auto found = map.find(nfc);
  return std::string(found == map.end() ? character : found->second);
}

std::optional<int> key(std::string_view character) {
  const int found = detail::keyIndex(character);
  return found == noKey ? std::nullopt : std::optional(found);
}

int detail::keyIndex(std::string_view character) {
  // The table's characters are in NFC already: most look-ups need no normalisation.
  if (const int found = nfcKeyOf(character); found != noKey) {
    return found;
  }
  std::string storage;
  const std::string_view nfc = nfcView(character, storage);
  return nfc == character ? noKey : nfcKeyOf(nfc);
}

std::optional<NextKanaEstimate> estimate(std::string_view reading,
                                         std::span<const std::string> candidateReadings) {
  if (reading.empty()) {
    return std::nullopt;
  }
  const std::string nfcReading = nfcKey(reading);
  std::unordered_set<std::string> seen;
  std::map<std::string, double> weights;
  double position = 0;
  for (const auto& candidate : candidateReadings) {
    std::string nfcCandidate = nfcKey(candidate);
    if (!seen.insert(nfcCandidate).second) {
      continue;
    }
    position += 1;
    // A cluster-wise prefix that is shorter in bytes leaves at least one more character.
    if (nfcCandidate.size() <= nfcReading.size() || !hasNfcPrefix(nfcCandidate, nfcReading)) {
      continue;
    }
    const std::string_view next =
        firstGraphemes(std::string_view(nfcCandidate).substr(nfcReading.size()), 1);
    const std::string_view nextBase = nfcBase(next);
    if (nfcKeyOf(nextBase) != noKey) {
      weights[std::string(nextBase)] += 1 / position;
    }
  }
  double sum = 0;
  for (const auto& entry : weights) {
    sum += entry.second;
  }
  if (!(sum > 0)) {
    return std::nullopt;
  }
  for (auto& entry : weights) {
    entry.second /= sum;
  }
  return NextKanaEstimate{std::move(weights)};
}

std::optional<NextKanaEstimate> estimate(const StartTable& start) {
  const auto total = start.total();
  if (!total || *total < minimumStarts) {
    return std::nullopt;
  }
  NextKanaEstimate result;
  for (const auto& [text, count] : start.counts) {
    if (count <= 0 || text.empty()) {
      continue;
    }
    // Texts that differ only in their form share a character: their shares add up.
    result.chars[nfcKey(firstGraphemes(text, 1))] +=
        static_cast<double>(count) / static_cast<double>(*total);
  }
  if (result.chars.empty()) {
    return std::nullopt;
  }
  return result;
}

} // namespace tessel::NextKana
