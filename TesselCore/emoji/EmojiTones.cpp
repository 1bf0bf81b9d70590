/*
 * Maps each base emoji to its chosen toned form, and checks the pair against the catalog both when
 * it is chosen and when it is applied. Both steps drop U+FE0F from the base, so its two spellings
 * reach one entry. Loading and saving carry the map as JSON bytes under a single preference key.
 */
#include "TesselCore/emoji/EmojiTones.h"

#include <algorithm>

#include "TesselCore/base/Bytes.h"
#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/JsonFields.h"
#include "TesselCore/emoji/EmojiCatalog.h"

namespace tessel {
namespace {

// The member of the JSON form, read and written through a field table.
struct StoredTones {
  std::map<std::string, std::string, std::less<>> chosen;
};

} // namespace

template <>
inline constexpr auto jsonFields<StoredTones> = std::tuple{field("chosen", &StoredTones::chosen)};

namespace {

// An emoji without tone variants matches nothing, so no form is accepted for it.
bool isToneVariant(std::string_view form, std::string_view base) {
  return std::ranges::any_of(EmojiCatalog::toneVariants(base), [&](const std::string& variant) {
    return canonicallyEqual(variant, form);
  });
}

} // namespace

// The map's keys need no NFC form: only bases with tone variants are stored, and emoji have
// no canonical decompositions.
std::string EmojiTones::apply(std::string_view emoji) const {
  const auto found = chosen.find(EmojiCatalog::withoutVariationSelector(emoji));
  // Stored data can hold any pair of strings, so the form is checked again here; a pair that fails
  // is ignored but stays in the map.
  if (found != chosen.end() && isToneVariant(found->second, emoji)) {
    return found->second;
  }
  return std::string(emoji);
}

void EmojiTones::choose(std::string_view picked, std::string_view base) {
  auto baseKey = EmojiCatalog::withoutVariationSelector(base);
  if (isToneVariant(picked, base)) {
    chosen.insert_or_assign(std::move(baseKey), std::string(picked));
  } else {
    chosen.erase(baseKey);
  }
}

EmojiTones EmojiTones::load(const PreferenceSuite* suite) {
  // A null suite, absent bytes and undecodable text all end as an empty optional, which becomes an
  // empty record.
  const auto bytes = suite != nullptr ? suite->bytes(key) : std::nullopt;
  const auto decoded = bytes ? decodeJson<EmojiTones>(toString(*bytes)) : std::nullopt;
  return decoded.value_or(EmojiTones());
}

bool EmojiTones::save(PreferenceSuite* suite) const {
  const auto text = suite != nullptr ? encodeJson(*this) : std::nullopt;
  // The text is empty when the suite is null, so the short circuit also keeps the null pointer
  // from being used.
  return text && suite->set(key, toBytes(*text));
}

std::optional<EmojiTones> JsonValue<EmojiTones>::read(const Json& json) {
  auto stored = readFields<StoredTones>(json);
  if (!stored) {
    return std::nullopt;
  }
  EmojiTones tones;
  tones.chosen = std::move(stored->chosen);
  return tones;
}

Json JsonValue<EmojiTones>::write(const EmojiTones& tones) {
  return writeFields(StoredTones{tones.chosen});
}

} // namespace tessel
