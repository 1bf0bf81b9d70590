/*
 * Places an extra entry in a list of conversion candidates and translates indexes between the list
 * with the entry and the words alone. The result of slot is what display, wordIndex and shownIndex
 * take, and they agree with one another only when given the same slot. The functions url and
 * reading are the two ends of one hand-over; both clamp the text, so a URL that was not built here
 * is cut as well.
 */
#include "TesselCore/appstate/ReportEntry.h"

#include <algorithm>
#include <limits>

#include "TesselCore/appstate/ConversionReport.h"
#include "TesselCore/base/Graphemes.h"
#include "TesselCore/base/Scalars.h"
#include "TesselCore/base/Url.h"

namespace tessel::ReportEntry {
namespace {

constexpr char32_t firstKana = 0x3041;
constexpr char32_t lastKana = 0x30FF;

// Decodes to scalars and encodes again; malformed bytes do not come back as they were, so the
// comparison fails.
bool isWellFormed(std::string_view text) {
  return fromScalars(scalars(text)) == text;
}

} // namespace

bool isKana(std::string_view text) {
  const auto all = scalars(text);
  // all_of is true for an empty range, hence the separate test for emptiness.
  return !all.empty() && std::ranges::all_of(all, [](char32_t scalar) {
    return scalar >= firstKana && scalar <= lastKana;
  });
}

std::optional<std::int64_t> slot(std::int64_t wordCount, std::string_view reading, bool enabled) {
  if (!enabled || wordCount <= 0 || graphemeCount(reading) < minReading || !isKana(reading)) {
    return std::nullopt;
  }
  // With 7 words the entry gets index 4, after the first four; with 2 words it gets 2, the end of
  // the list. The result never exceeds wordCount, so display accepts it for a list of that many
  // texts.
  return std::min(wordCount, position);
}

std::vector<std::string> display(const std::vector<std::string>& texts,
                                 std::optional<std::int64_t> slot, std::string_view label) {
  // Negative slots are ruled out before the cast to unsigned. A slot equal to texts.size() passes
  // and puts the label last.
  if (!slot || *slot < 0 || static_cast<std::uint64_t>(*slot) > texts.size()) {
    return texts;
  }
  std::vector<std::string> shown = texts;
  shown.insert(shown.begin() + static_cast<std::ptrdiff_t>(*slot), std::string(label));
  return shown;
}

std::optional<std::int64_t> wordIndex(std::int64_t shownIndex, std::optional<std::int64_t> slot) {
  if (!slot || shownIndex < *slot) {
    return shownIndex;
  }
  if (shownIndex == *slot) {
    return std::nullopt;
  }
  // The entry takes up one place, so with slot 4 the shown index 5 is word 4.
  return shownIndex - 1;
}

std::optional<std::int64_t> shownIndex(std::optional<std::int64_t> wordIndex,
                                       std::optional<std::int64_t> slot) {
  if (!wordIndex || !slot || *wordIndex < *slot) {
    return wordIndex;
  }
  // Saturates rather than overflow at the top of the range.
  if (*wordIndex == std::numeric_limits<std::int64_t>::max()) {
    return wordIndex;
  }
  return *wordIndex + 1;
}

std::optional<std::string> url(std::string_view reading) {
  std::string value = ConversionReport::clamp(reading);
  // Tests the clamped text, which is the one that goes into the URL.
  if (!isWellFormed(value)) {
    return std::nullopt;
  }
  const Url report{.scheme = std::string(urlScheme),
                   .host = std::string(urlHost),
                   .query = encodeQuery({{std::string(readingItem), std::move(value)}})};
  return report.text();
}

std::optional<std::string> reading(std::string_view urlText) {
  const auto parsed = Url::parse(urlText);
  if (!parsed || parsed->scheme != urlScheme || parsed->host != urlHost) {
    return std::nullopt;
  }
  // A missing query, a malformed one or an item without value all carry no reading.
  const auto items = parsed->queryItems();
  const auto value = items ? firstValue(*items, readingItem) : std::nullopt;
  return value ? ConversionReport::clamp(*value) : std::string();
}

} // namespace tessel::ReportEntry
