/*
 * Builds the prompt by first choosing words within the character budget, then joining them.
 */
#include "TesselCore/voice/cleanup/WhisperPrompt.h"

#include <set>
#include <vector>

#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/Graphemes.h"
#include "TesselCore/base/Scalars.h"

namespace tessel::WhisperPrompt {

std::string text(std::span<const std::string> words) {
  std::vector<std::string_view> taken;
  std::set<std::string> seen; // NFC keys
  std::size_t total = 0;
  for (const auto& word : words) {
    const std::string_view trimmed = trimmedWhitespaceAndNewlines(word);
    // Words with the same NFC key count as duplicates, and the first spelling is kept.
    if (trimmed.empty() || !seen.insert(nfcKey(trimmed)).second) {
      continue;
    }
    const std::size_t characters = graphemeCount(trimmed);
    // The extra 1 pays for the mark after each word, 、 or the closing 。, so a first word of 119
    // characters just fits and one of 120 ends the walk.
    if (characters + total + 1 > maxChars) {
      break;
    }
    taken.push_back(trimmed);
    total += characters + 1;
  }
  std::string prompt;
  for (std::size_t index = 0; index < taken.size(); ++index) {
    prompt += index == 0 ? "" : "、";
    prompt += taken[index];
  }
  if (!prompt.empty()) {
    prompt += "。";
  }
  return prompt;
}

} // namespace tessel::WhisperPrompt
