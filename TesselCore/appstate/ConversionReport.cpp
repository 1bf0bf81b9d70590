/*
 * Bounds the two texts on construction and checks them again at the time of use, because both
 * fields are public and can change in between. The learnable pair and the JSON body are each
 * computed from the current texts and leave the report unchanged. The body passes the sending
 * check first, while the learnable pair has its own, tighter limits and does not depend on that
 * check.
 */
#include "TesselCore/appstate/ConversionReport.h"

#include <algorithm>

#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/Graphemes.h"
#include "TesselCore/base/Json.h"
#include "TesselCore/base/KanaFold.h"
#include "TesselCore/base/Scalars.h"

namespace tessel {

ConversionReport::ConversionReport(std::string_view reading, std::string_view wanted)
    : reading(clamp(reading)), wanted(clamp(wanted)) {}

std::string ConversionReport::clamp(std::string_view text) {
  return std::string(firstGraphemes(text, maxLength));
}

bool ConversionReport::canSend() const {
  return !trimmedWhitespaceAndNewlines(reading).empty() &&
         !trimmedWhitespaceAndNewlines(wanted).empty() && graphemeCount(reading) <= maxLength &&
         graphemeCount(wanted) <= maxLength;
}

std::optional<ConversionReport::Learnable> ConversionReport::learnable() const {
  // Trimming takes outer line breaks and wide spaces away. The erase below removes just U+0020, so
  // "か た" gives "かた", but an inner U+3000 stays and fails the hiragana test.
  std::string foldedReading = fromScalars(hiraganaScalars(trimmedWhitespaceAndNewlines(reading)));
  std::erase(foldedReading, ' ');
  const std::string_view word = trimmedWhitespaceAndNewlines(wanted);
  if (foldedReading.empty() || word.empty() || canonicallyEqual(foldedReading, word) ||
      graphemeCount(foldedReading) > learnableMaxLength ||
      graphemeCount(word) > learnableMaxLength || hasNonHiragana(foldedReading)) {
    return std::nullopt;
  }
  return Learnable{std::move(foldedReading), std::string(word)};
}

std::optional<Bytes> ConversionReport::payload(std::string_view app, std::string_view os,
                                               std::string_view device, const Uuid& id) const {
  if (!canSend()) {
    return std::nullopt;
  }
  // Json keeps its keys sorted, as the body wants them.
  const Json body = {
      {"app", firstGraphemes(app, contextMaxLength)},
      {"device", firstGraphemes(device, contextMaxLength)},
      {"id", id.text()},
      {"os", firstGraphemes(os, contextMaxLength)},
      {"reading", trimmedWhitespaceAndNewlines(reading)},
      {"v", formatVersion},
      {"wanted", trimmedWhitespaceAndNewlines(wanted)},
  };
  const auto text = serializeJson(body);
  // A body that cannot be serialized also gives no payload, so absence does not by itself mean
  // that canSend() was false.
  return text ? std::optional(toBytes(*text)) : std::nullopt;
}

} // namespace tessel
