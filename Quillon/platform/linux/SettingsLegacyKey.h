#pragma once
// The "relay.key" preference of earlier installations, in the app's QSettings.

#include <QSettings>
#include <optional>

#include "Quillon/platform/KeyStore.h"

namespace quillon {

class SettingsLegacyKey final : public LegacyKeySource {
public:
  static constexpr const char* preferenceKey = "relay.key";

  // Over the given settings (the app's own QSettings when it is null).
  explicit SettingsLegacyKey(QSettings* settings = nullptr);

  std::optional<tessel::Bytes> read() override;
  void remove() override;

private:
  // Made only when no settings are given: opening the app's settings reads their files.
  std::optional<QSettings> ownSettings_;
  QSettings& settings_;
};

} // namespace quillon
