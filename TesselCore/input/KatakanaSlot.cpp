#include "TesselCore/input/KatakanaSlot.h"

#include <algorithm>
#include <iterator>

#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/Graphemes.h"
#include "TesselCore/base/KanaFold.h"
#include "TesselCore/base/Scalars.h"

namespace tessel::KatakanaSlot {
namespace {

constexpr std::size_t minimumReadingLength = 2;
constexpr char32_t firstHiragana = 0x3041;
constexpr char32_t lastHiragana = 0x3096;

// Each character is the long-vowel mark or starts with a hiragana scalar (marks may follow).
bool isKanaReading(std::string_view reading) {
  const auto characters = graphemes(reading);
  if (characters.size() < minimumReadingLength) {
    return false;
  }
  return std::all_of(characters.begin(), characters.end(), [](std::string_view character) {
    if (character == "ー") {
      return true;
    }
    const auto first = scalars(character).front();
    return first >= firstHiragana && first <= lastHiragana;
  });
}

} // namespace

std::vector<ConversionCandidate> place(std::vector<ConversionCandidate> candidates,
                                       std::string_view reading) {
  if (!isKanaReading(reading)) {
    return candidates;
  }
  const auto katakana = hiraganaToKatakana(reading);
  if (katakana == reading) {
    return candidates;
  }
  // One normal form per candidate, compared with the katakana's.
  const auto katakanaKey = nfcKey(katakana);
  std::string storage;
  const auto found =
      std::find_if(candidates.begin(), candidates.end(), [&](const ConversionCandidate& c) {
        return nfcView(c.text, storage) == katakanaKey;
      });
  const auto target = static_cast<std::ptrdiff_t>(slot - 1);
  if (found == candidates.end() || std::distance(candidates.begin(), found) <= target) {
    return candidates;
  }
  // Rotating [slot, found] one step right moves the found candidate into the slot and every
  // candidate between them down by one.
  std::rotate(candidates.begin() + target, found, std::next(found));
  return candidates;
}

} // namespace tessel::KatakanaSlot
