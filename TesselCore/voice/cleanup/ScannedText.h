#pragma once
// A text sorted by a site table, kept sorted as the clean-up rules replace their matches.

#include <cstdint>
#include <vector>

#include <unicode/unistr.h>

#include "TesselCore/voice/cleanup/MatchSites.h"
#include "TesselCore/voice/cleanup/PatternMatch.h"
#include "TesselCore/voice/cleanup/SiteTable.h"

namespace tessel {

// A text with the classes of its characters under a site table (both units of a surrogate pair
// carry the class of their character), and the bits of all its characters together. The
// searching and replacing helpers below keep the classes in step with the text; a caller that
// changes the text in another way hands the new text to `assign`.
class ScannedText {
public:
  ScannedText(const SiteTable& table, icu::UnicodeString text);

  const icu::UnicodeString& text() const { return text_; }
  const SiteTable& table() const { return *table_; }
  // The bits of the sets that hold the character whose unit is at `index`.
  std::uint64_t bitsAt(std::int32_t index) const {
    return table_->classBits(classes_[static_cast<std::size_t>(index)]);
  }
  const std::uint8_t* classData() const { return classes_.data(); }
  std::uint64_t presentBits() const { return present_; }

  // Replaces the text and sorts the new one.
  void assign(icu::UnicodeString text);
  // Replaces each match, left to right, by what `write` appends for it, sorting only the text
  // written when no surrogate is near (one unit is then one character, whatever its neighbours).
  void replace(const std::vector<PatternMatch>& matches, const MatchWriter& write);
  // Moves the text out, leaving this empty.
  icu::UnicodeString take();

private:
  void scan();

  const SiteTable* table_;
  icu::UnicodeString text_;
  std::vector<std::uint8_t> classes_;
  std::vector<std::uint8_t> spareClasses_; // the classes a replacement builds, kept for the next
  std::uint64_t present_ = 0;
  bool surrogates_ = false;
};

// mayMatch by the classes of a scanned text; sites outside its table are tested by their sets.
bool mayMatch(const MatchSites& sites, const ScannedText& text);

} // namespace tessel
