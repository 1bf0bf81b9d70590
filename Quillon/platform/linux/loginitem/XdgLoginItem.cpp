#include "Quillon/platform/linux/loginitem/XdgLoginItem.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <cstdlib>
#include <pwd.h>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "TesselCore/base/AtomicFile.h"
#include "TesselCore/base/FileContents.h"

namespace quillon {
namespace {

constexpr std::string_view mainGroup = "[Desktop Entry]";
// The keys with which a user or a desktop switches an entry off without removing it.
constexpr std::string_view hiddenKey = "Hidden";
constexpr std::string_view gnomeEnabledKey = "X-GNOME-Autostart-enabled";
constexpr std::string_view appName = "Quillon";
constexpr std::string_view configFallback = ".config";
constexpr std::string_view autostartFolder = "autostart";
constexpr std::string_view whiteSpace = " \t\r";
// Where an installation keeps the app's menu entry, below its data folder, and its program,
// beside that folder.
constexpr std::string_view menuEntry = "applications/quillon.desktop";
constexpr std::string_view programFolder = "bin";

std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(whiteSpace);
  if (first == std::string_view::npos) {
    return {};
  }
  const std::size_t last = text.find_last_not_of(whiteSpace);
  return text.substr(first, last - first + 1);
}

std::filesystem::path homeDirectory() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') {
    return home;
  }
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
    return found->pw_dir;
  }
  return {};
}

} // namespace

XdgLoginItem::XdgLoginItem(std::filesystem::path entry, std::string executable)
    : entry_(std::move(entry)), executable_(std::move(executable)) {}

XdgLoginItem XdgLoginItem::forCurrentUser() {
  std::filesystem::path executable = installedProgram();
  if (executable.empty()) {
    std::error_code error;
    executable = std::filesystem::read_symlink("/proc/self/exe", error);
  }
  return {autostartDirectory() / entryName, executable.string()};
}

bool XdgLoginItem::isEnabled() const {
  const std::optional<std::string> contents = tessel::readFile(entry_).bytesIfRead();
  if (!contents) {
    return false;
  }
  bool inMainGroup = false;
  std::string_view rest(*contents);
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = trimmed(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (line.empty() || line.front() == '#') {
      continue;
    }
    if (line.front() == '[') {
      inMainGroup = line == mainGroup;
      continue;
    }
    const std::size_t equals = line.find('=');
    if (!inMainGroup || equals == std::string_view::npos) {
      continue;
    }
    const std::string_view key = trimmed(line.substr(0, equals));
    const std::string_view value = trimmed(line.substr(equals + 1));
    if ((key == hiddenKey && value == "true") || (key == gnomeEnabledKey && value == "false")) {
      return false;
    }
  }
  return true;
}

bool XdgLoginItem::set(bool on) const {
  if (!on) {
    std::error_code error;
    std::filesystem::remove(entry_, error);
    return !error;
  }
  // An entry without a program to start would only fail at the next login.
  if (executable_.empty() || !tessel::createDirectories(entry_.parent_path())) {
    return false;
  }
  return tessel::writeFileAtomically(entry_, autostartEntry(executable_));
}

std::filesystem::path autostartDirectory() {
  // XDG base directories must be absolute; a relative XDG_CONFIG_HOME is ignored.
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  const std::filesystem::path base = configHome != nullptr && *configHome == '/'
                                         ? std::filesystem::path(configHome)
                                         : homeDirectory() / configFallback;
  return base / autostartFolder;
}

std::filesystem::path installedProgram() {
  const QStringList entries = QStandardPaths::locateAll(
      QStandardPaths::GenericDataLocation, QString::fromUtf8(menuEntry.data(), menuEntry.size()));
  for (const QString& entry : entries) {
    // <prefix>/share/applications/quillon.desktop goes with <prefix>/bin/quillon.
    const std::filesystem::path program =
        std::filesystem::path(entry.toStdString()).parent_path().parent_path().parent_path() /
        programFolder / XdgLoginItem::programName;
    const QFileInfo file(QString::fromStdString(program.string()));
    if (file.isFile() && file.isExecutable()) {
      return program;
    }
  }
  return {};
}

std::string autostartEntry(std::string_view executable) {
  std::string entry(mainGroup);
  entry += "\nType=Application\nName=";
  entry += appName;
  entry += "\nExec=";
  entry += quotedExecArgument(executable);
  entry += "\n";
  return entry;
}

std::string quotedExecArgument(std::string_view executable) {
  // Desktop entries have the Exec value read in two passes: first the escapes of
  // a string value (backslash, newline, tab, return), then the quoting of arguments, inside
  // which the double quote, backtick, dollar and backslash are escaped by a backslash; "%"
  // starts a field code unless doubled.
  std::string quoted = "\"";
  for (const char c : executable) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') {
      quoted += '\\';
    }
    quoted += c;
    if (c == '%') {
      quoted += '%';
    }
  }
  quoted += '"';

  std::string value;
  for (const char c : quoted) {
    switch (c) {
    case '\\':
      value += "\\\\";
      break;
    case '\n':
      value += "\\n";
      break;
    case '\t':
      value += "\\t";
      break;
    case '\r':
      value += "\\r";
      break;
    default:
      value += c;
    }
  }
  return value;
}

void setLoginItem(bool on) {
  // Nothing is reported: the checkbox keeps the value the user chose.
  static_cast<void>(XdgLoginItem::forCurrentUser().set(on));
}

} // namespace quillon
