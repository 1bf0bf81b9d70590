#pragma once
// Keeps the settings record as JSON in two preference suites: the program's own (local) suite
// and, optionally, the app group's suite that the keyboard and its host app share. Each program
// writes its local copy and, when the caller allows it, the shared one; reading takes the newer.
// The store caches nothing and has no lock: each load reads both suites anew, on the caller's
// thread, and between programs only the savedAt comparison decides whose copy counts.

#include <memory>
#include <string_view>

#include "TesselCore/base/AppGroup.h"
#include "TesselCore/base/Moment.h"
#include "TesselCore/base/PreferenceSuite.h"
#include "TesselCore/settings/TesselSettings.h"

namespace tessel {

class SettingsStore final {
public:
  // The app group whose suite serves as the shared suite.
  static constexpr std::string_view appGroup = tessel::appGroup;
  // The key of the record's JSON bytes in each suite.
  static constexpr std::string_view settingsKey = "tessel.settings.v1";
  // Where a save keeps a copy that it is about to replace but cannot read (a record from a
  // newer program, say), so that the user's settings are not lost with it. The latest only.
  static constexpr std::string_view unreadableKey = "tessel.settings.v1.unreadable";

  // What a save did.
  struct Saved {
    TesselSettings settings; // the record as stamped
    bool written = false;    // whether every suite it was meant for took it
  };

  // A store over the program's own suite and, when not null, the shared suite; it keeps both.
  // (A null local suite reads as empty and takes no writes.)
  explicit SettingsStore(std::shared_ptr<PreferenceSuite> local,
                         std::shared_ptr<PreferenceSuite> shared = nullptr);

  // The current settings, migrated: the copy with the later savedAt (a tie goes to the local
  // copy), or the one copy there is, or the defaults. A copy that is missing or does not decode
  // counts as absent. Never writes.
  TesselSettings load() const;
  // Stamps a copy of the settings with `now` and writes its JSON to the local suite and, when
  // canWriteShared is true and there is a shared suite, to the shared one. A copy there that
  // does not decode is first kept under unreadableKey; when that fails, it is not replaced.
  // Returns the stamped copy in every case, and whether it was written: not when it does not
  // encode (a non-finite number; nothing is written then), nor when a suite refused it.
  Saved save(const TesselSettings& settings, bool canWriteShared, Moment now);

  const std::shared_ptr<PreferenceSuite>& local() const { return local_; }
  const std::shared_ptr<PreferenceSuite>& shared() const { return shared_; }

private:
  std::shared_ptr<PreferenceSuite> local_;
  std::shared_ptr<PreferenceSuite> shared_;
};

} // namespace tessel
