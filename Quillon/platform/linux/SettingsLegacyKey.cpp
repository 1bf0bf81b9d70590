#include "Quillon/platform/linux/SettingsLegacyKey.h"

#include <QByteArray>
#include <QMetaType>
#include <QVariant>

namespace quillon {

// ownSettings_ is declared before settings_, so it exists (empty) when settings_ is bound.
SettingsLegacyKey::SettingsLegacyKey(QSettings* settings)
    : settings_(settings != nullptr ? *settings : ownSettings_.emplace()) {}

std::optional<tessel::Bytes> SettingsLegacyKey::read() {
  const QVariant value = settings_.value(preferenceKey);
  // Earlier installations stored the key as bytes; text or a number under the name is not a key.
  if (value.typeId() != QMetaType::QByteArray) {
    return std::nullopt;
  }
  const QByteArray bytes = value.toByteArray();
  if (bytes.isEmpty()) {
    return std::nullopt;
  }
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
  return tessel::Bytes(data, data + bytes.size());
}

void SettingsLegacyKey::remove() {
  settings_.remove(preferenceKey);
  // Written out now: the key is no longer wanted on disk in the old place.
  settings_.sync();
}

} // namespace quillon
