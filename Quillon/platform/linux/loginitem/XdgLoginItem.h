#pragma once
// Opening the app when the user logs in, through an XDG autostart entry: a desktop entry named
// quillon.desktop in $XDG_CONFIG_HOME/autostart (~/.config/autostart when unset). The entry
// starts the installed program where there is one, so that it does not depend on the folder
// the app was built in.

#include <filesystem>
#include <string>
#include <string_view>

#include "Quillon/platform/LoginItem.h"

namespace quillon {

class XdgLoginItem final : public LoginItem {
public:
  // The entry's file name inside the autostart directory.
  static constexpr std::string_view entryName = "quillon.desktop";

  // The program's file name in an installation's bin folder.
  static constexpr std::string_view programName = "quillon";

  // An entry at `entry` that starts `executable`.
  XdgLoginItem(std::filesystem::path entry, std::string executable);
  // The current user's entry, starting the installed program, or the running executable when
  // none is installed.
  static XdgLoginItem forCurrentUser();

  const std::filesystem::path& entry() const { return entry_; }

  // True when the entry exists and is neither hidden nor switched off.
  bool isEnabled() const override;
  // Writes the entry (on) or removes it (off); false on failure, leaving what was there.
  bool set(bool on) const override;

private:
  std::filesystem::path entry_;
  std::string executable_;
};

// The autostart directory of the current user's configuration.
std::filesystem::path autostartDirectory();

// The installed program: bin/quillon of the first installation whose
// share/applications/quillon.desktop is in the XDG data directories, in their order
// ($XDG_DATA_HOME first), skipping entries without an executable program beside them; empty
// when there is none.
std::filesystem::path installedProgram();

// The desktop entry that starts `executable` at login.
std::string autostartEntry(std::string_view executable);

// `executable` as one quoted argument of a desktop entry's Exec key, escaped for the key's
// string value.
std::string quotedExecArgument(std::string_view executable);

// Registers (on) or unregisters (off) the current user's login item; a failure is dropped.
void setLoginItem(bool on);

} // namespace quillon
