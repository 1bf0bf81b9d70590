/*
 * Keeps one class per UTF-16 unit beside the text, plus the combined bits of the classes present,
 * so that a rule can be ruled out without reading the text again. A full scan sets all of it; a
 * replacement reuses the classes of the kept stretches and sorts only what was written, falling
 * back to a full scan when surrogates are involved.
 */
#include "TesselCore/voice/cleanup/ScannedText.h"

#include <algorithm>
#include <array>
#include <limits>

namespace tessel {

ScannedText::ScannedText(const SiteTable& table, icu::UnicodeString text)
    : table_(&table), text_(std::move(text)) {
  scan();
}

void ScannedText::assign(icu::UnicodeString text) {
  text_ = std::move(text);
  scan();
}

void ScannedText::replace(const std::vector<PatternMatch>& matches, const MatchWriter& write) {
  std::vector<std::int32_t> writtenEnds; // where each written piece ends in the new text
  icu::UnicodeString replaced =
      replacedMatches(text_, matches, [&](const PatternMatch& match, icu::UnicodeString& out) {
        write(match, out);
        writtenEnds.push_back(out.length());
      });
  if (surrogates_) {
    assign(std::move(replaced));
    return;
  }
  // The new text is the kept stretches of the old one with the written pieces between them.
  std::vector<std::uint8_t>& classes = spareClasses_;
  classes.resize(static_cast<std::size_t>(replaced.length()));
  const char16_t* units = replaced.getBuffer();
  std::int32_t kept = 0;
  std::int32_t at = 0;
  // Match positions refer to the old text and must ascend without overlapping. With 10 units and a
  // match at 3 to 5 written as 4 units, 3 classes are copied, 4 sorted and 5 copied, making 12.
  const auto keep = [&](std::int32_t upTo) {
    std::copy(classes_.begin() + kept, classes_.begin() + upTo, classes.begin() + at);
    at += upTo - kept;
  };
  for (std::size_t index = 0; index < matches.size(); ++index) {
    keep(matches[index].start());
    if (table_->sort(units + at, writtenEnds[index] - at, classes.data() + at).surrogates) {
      assign(std::move(replaced));
      return;
    }
    at = writtenEnds[index];
    kept = matches[index].end();
  }
  // Needs the old text's length, so it must run before `text_` is overwritten.
  keep(text_.length());
  text_ = std::move(replaced);
  classes_.swap(spareClasses_);
  // The bits of the classes that the text still holds.
  std::array<bool, std::numeric_limits<std::uint8_t>::max() + 1> held{};
  for (const std::uint8_t each : classes_) {
    held[each] = true;
  }
  // Rebuilt from nothing, since a replacement may have removed the last character of a class.
  present_ = 0;
  for (std::size_t each = 0; each < held.size(); ++each) {
    present_ |= held[each] ? table_->classBits(static_cast<std::uint8_t>(each)) : 0;
  }
}

icu::UnicodeString ScannedText::take() {
  icu::UnicodeString taken = std::move(text_);
  text_.remove();
  scan();
  return taken;
}

void ScannedText::scan() {
  classes_.resize(static_cast<std::size_t>(text_.length()));
  const SiteTable::Sorted sorted = table_->sort(text_.getBuffer(), text_.length(), classes_.data());
  present_ = sorted.present;
  surrogates_ = sorted.surrogates;
}

bool mayMatch(const MatchSites& sites, const ScannedText& text) {
  const SiteTable::Bits* bits = text.table().bitsOf(sites);
  if (bits == nullptr) {
    return mayMatch(sites, text.text());
  }
  // Each needed bit must be present; passing means only that a match is possible.
  return (text.presentBits() & bits->needs) == bits->needs;
}

} // namespace tessel
