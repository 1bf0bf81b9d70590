// Arbitrary bytes as stored usage features. The record's own reader and writer work without a
// document, so they are checked against the document path (parseJson with JsonValue, and
// serializeJson of what JsonValue writes): both accept and refuse the same texts, read the same
// record, and write it as the same bytes. Since both paths store usages compactly, each stored
// usage is also compared with the document's usage as read before packing, weights bit for bit.
// Every accepted record encodes and decodes back equal to itself, before and after learning one
// more commit.

#include <bit>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "TesselCore/input/UsageFeatures.h"

namespace {

using tessel::Json;
using tessel::JsonValue;
using tessel::UsageFeatures;

bool sameBits(const UsageFeatures::Usage& a, const UsageFeatures::Usage& b) {
  if (a != b) {
    return false;
  }
  for (std::size_t index = 0; index < a.weights.size(); ++index) {
    if (std::bit_cast<std::uint32_t>(a.weights[index]) !=
        std::bit_cast<std::uint32_t>(b.weights[index])) {
      return false;
    }
  }
  return true;
}

// Every list of the document (its duplicate names already resolved) is the stored one.
void checkUsagesAgainst(const Json& document, const UsageFeatures& features) {
  for (const auto& [reading, list] : document.at("entries").items()) {
    const auto stored = features.usages(reading);
    if (stored.size() != list.size()) {
      std::abort();
    }
    for (std::size_t index = 0; index < list.size(); ++index) {
      const auto usage = JsonValue<UsageFeatures::Usage>::read(list[index]);
      if (!usage || !sameBits(*usage, stored[index])) {
        std::abort();
      }
    }
  }
}

// Both writers give the same text, and it reads back as the record. Numbers that came through
// the reader or from learning are finite, so writing never fails.
void checkEncode(const UsageFeatures& features) {
  const auto streamed = tessel::encodeJson(features);
  if (!streamed || streamed != tessel::serializeJson(JsonValue<UsageFeatures>::write(features)) ||
      tessel::decodeJson<UsageFeatures>(*streamed) != features) {
    std::abort();
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto features = tessel::decodeJson<UsageFeatures>(text);
  const auto document = tessel::parseJson(text);
  if (features != (document ? JsonValue<UsageFeatures>::read(*document) : std::nullopt)) {
    std::abort();
  }
  if (!features) {
    return 0;
  }
  checkUsagesAgainst(*document, *features);
  checkEncode(*features);

  // One more commit of a stored text reshapes its weights (and their packing) in memory.
  if (!features->isEmpty()) {
    const auto& entry = features->entries().begin()->second;
    if (!entry.usages.empty()) {
      features->absorb(tessel::TypingEvent(entry.reading, std::string(entry.usages[0].text()),
                                           text.substr(0, 40), text.substr(size / 2, 20),
                                           entry.usages[0].last,
                                           tessel::TypingEvent::Source::aiPlaced, {}));
      checkEncode(*features);
    }
  }
  return 0;
}
