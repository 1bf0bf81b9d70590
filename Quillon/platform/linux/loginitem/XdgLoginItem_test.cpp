/*
 * Checks the login item against real files: each test builds a temporary directory, points an
 * XdgLoginItem or the XDG environment variables into it, and compares what lands on disk with what
 * the functions return. TemporaryDirectory and ScopedVariable undo their changes in their
 * destructors, so a failed ASSERT, which returns early, cleans up as well. The environment must be
 * set before forCurrentUser() or setLoginItem() runs, because the entry path and the program are
 * looked up during those calls. The table tests name the running case through SCOPED_TRACE or
 * compare against a value held in the table.
 */
#include "Quillon/platform/linux/loginitem/XdgLoginItem.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>

#include "TesselCore/base/AtomicFile.h"
#include "TesselCore/base/FileContents.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;

// A fresh directory, removed afterwards.
class TemporaryDirectory {
public:
  TemporaryDirectory() {
    // mkdtemp writes the generated name over the six X's, so the pattern has to be a writable
    // string that ends in them.
    std::string pattern = (fs::temp_directory_path() / "quillon-login-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TemporaryDirectory() {
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

private:
  fs::path path_;
};

// Sets an environment variable for the life of the object.
class ScopedVariable {
public:
  // An absent value unsets the variable, which is a different state from setting it to an empty
  // string. The name is kept as a pointer, so it must outlive the object; the tests pass literals.
  ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
    // The earlier value is copied into a string, since the pointer from getenv may stop being
    // valid once setenv or unsetenv changes the variable.
    if (const char* earlier = std::getenv(name)) {
      earlier_ = earlier;
    }
    value ? setenv(name, value->c_str(), 1) : unsetenv(name);
  }
  // A variable that was not set before is unset again, not left empty. Objects go in reverse order
  // of construction, so nested scopes on one name unwind correctly.
  ~ScopedVariable() { earlier_ ? setenv(name_, earlier_->c_str(), 1) : unsetenv(name_); }

private:
  const char* name_;
  std::optional<std::string> earlier_;
};

void writeText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // caller reads the file.
  std::ofstream(path) << text;
}

TEST(LoginItem, IsEnabledOnlyForAnEntryThatIsNeitherHiddenNorSwitchedOff) {
  const struct {
    const char* name;
    std::optional<std::string> contents; // absent: no file
    bool enabled;
  } cases[] = {
      {"no entry", std::nullopt, false},
      {"plain entry", "[Desktop Entry]\nType=Application\nExec=quillon\n", true},
      {"hidden", "[Desktop Entry]\nExec=quillon\nHidden=true\n", false},
      {"hidden with spaces and CRLF", "[Desktop Entry]\r\nHidden = true\r\n", false},
      {"explicitly not hidden", "[Desktop Entry]\nHidden=false\n", true},
      {"switched off in GNOME", "[Desktop Entry]\nX-GNOME-Autostart-enabled=false\n", false},
      {"switched on in GNOME", "[Desktop Entry]\nX-GNOME-Autostart-enabled=true\n", true},
      {"Hidden in another group", "[Desktop Entry]\nExec=q\n[Desktop Action x]\nHidden=true\n",
       true},
      {"commented out", "[Desktop Entry]\n# Hidden=true\n", true},
      {"empty file", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TemporaryDirectory home;
    const XdgLoginItem item(home.path() / "autostart" / "quillon.desktop", "/usr/bin/quillon");
    // Without contents not even the autostart folder is made. An empty string does create a file:
    // it reads as zero bytes, the line loop in isEnabled() never runs, and the result is true.
    if (c.contents) {
      writeText(item.entry(), *c.contents);
    }
    EXPECT_EQ(item.isEnabled(), c.enabled);
  }
}

TEST(LoginItem, UnreadableEntryIsNotEnabled) {
  const TemporaryDirectory home;
  const XdgLoginItem item(home.path() / "quillon.desktop", "/usr/bin/quillon");
  // A directory at the entry's path exists but cannot be read as a file. Unlike removed permission
  // bits, this fails for root too.
  fs::create_directory(item.entry());
  EXPECT_FALSE(item.isEnabled());
}

TEST(LoginItem, SwitchingOnWritesAnEnabledEntryAndOffRemovesIt) {
  const TemporaryDirectory home;
  // Neither config nor autostart exists yet, so set(true) has to create both levels. The space in
  // the program's path shows that Exec is written quoted.
  const XdgLoginItem item(home.path() / "config" / "autostart" / "quillon.desktop",
                          "/opt/Quillon App/quillon");

  ASSERT_TRUE(item.set(true));
  EXPECT_TRUE(item.isEnabled());
  EXPECT_EQ(tessel::readFile(item.entry()).bytesIfRead(),
            "[Desktop Entry]\nType=Application\nName=Quillon\nExec=\"/opt/Quillon App/quillon\"\n");

  ASSERT_TRUE(item.set(false));
  EXPECT_FALSE(fs::exists(item.entry()));
  EXPECT_FALSE(item.isEnabled());
  // Removing what is not there is no failure.
  EXPECT_TRUE(item.set(false));
}

TEST(LoginItem, SwitchingOnReplacesAHiddenEntry) {
  const TemporaryDirectory home;
  const XdgLoginItem item(home.path() / "quillon.desktop", "/usr/bin/quillon");
  // set(true) writes a whole new entry instead of editing this one. If the Hidden=true line
  // survived, isEnabled() would still return false.
  writeText(item.entry(), "[Desktop Entry]\nExec=old\nHidden=true\n");
  ASSERT_FALSE(item.isEnabled());
  ASSERT_TRUE(item.set(true));
  EXPECT_TRUE(item.isEnabled());
}

TEST(LoginItem, FailuresLeaveNoEntry) {
  const TemporaryDirectory home;
  // Without a known executable there is nothing to start.
  const XdgLoginItem unknown(home.path() / "autostart" / "quillon.desktop", "");
  // set() tests for the empty executable before it creates directories, so the autostart folder is
  // not made either.
  EXPECT_FALSE(unknown.set(true));
  EXPECT_FALSE(fs::exists(unknown.entry()));

  // The autostart directory cannot be made where a file stands.
  writeText(home.path() / "blocked", "");
  const XdgLoginItem blocked(home.path() / "blocked" / "quillon.desktop", "/usr/bin/quillon");
  EXPECT_FALSE(blocked.set(true));
}

TEST(LoginItem, QuotesTheExecutableAsDesktopEntriesRequire) {
  const struct {
    const char* executable;
    const char* value; // as written after "Exec="
  } cases[] = {
      {"/usr/bin/quillon", R"("/usr/bin/quillon")"},
      {"/opt/My Apps/quillon", R"("/opt/My Apps/quillon")"},
      // Inside quotes ", `, $ and \ take a backslash, and the value's own escaping doubles
      // every backslash: a literal $ is \\$ and a literal \ is \\\\.
      {"/opt/a\"b", R"("/opt/a\\"b")"},
      {"/opt/a`b", R"("/opt/a\\`b")"},
      {"/opt/$HOME", R"("/opt/\\$HOME")"},
      {"/opt/a\\b", R"("/opt/a\\\\b")"},
      // "%" would start a field code.
      {"/opt/100%/quillon", R"("/opt/100%%/quillon")"},
      {"/opt/a\nb", R"("/opt/a\nb")"},
      {"/opt/a\tb", R"("/opt/a\tb")"},
      {"/opt/日本語/quillon", R"("/opt/日本語/quillon")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.executable);
    // Quoting runs before the value's escaping. For /opt/$HOME the first pass gives \$ and the
    // second doubles the backslash to \\$. A newline passes the first pass untouched and becomes a
    // single \n in the second. The expected values are raw literals, so they read exactly as in
    // the file.
    EXPECT_EQ(quotedExecArgument(c.executable), c.value);
  }
}

TEST(LoginItem, AutostartDirectoryFollowsTheXdgBaseDirectories) {
  // An absolute HOME is used without consulting the password database. The folder need not exist,
  // as autostartDirectory() only composes a path.
  const ScopedVariable home("HOME", "/home/someone");
  {
    const ScopedVariable config("XDG_CONFIG_HOME", "/elsewhere/config");
    EXPECT_EQ(autostartDirectory(), fs::path("/elsewhere/config/autostart"));
  }
  {
    // A relative path is invalid there and is ignored.
    const ScopedVariable config("XDG_CONFIG_HOME", "relative/config");
    EXPECT_EQ(autostartDirectory(), fs::path("/home/someone/.config/autostart"));
  }
  {
    const ScopedVariable config("XDG_CONFIG_HOME", std::nullopt);
    EXPECT_EQ(autostartDirectory(), fs::path("/home/someone/.config/autostart"));
  }
}

// An installation below `prefix`: its menu entry, and its program unless told otherwise.
void install(const fs::path& prefix, bool entry, std::optional<fs::perms> program) {
  if (entry) {
    writeText(prefix / "share/applications/quillon.desktop", "[Desktop Entry]\n");
  }
  // No permissions means no program file at all, as distinct from a file that is present but
  // cannot be run.
  if (program) {
    writeText(prefix / "bin/quillon", "#!/bin/sh\n");
    // A file created through a stream has no execute permission, so the bits are set explicitly.
    // The script is never run; installedProgram() only asks whether it is an executable file.
    fs::permissions(prefix / "bin/quillon", *program);
  }
}

TEST(LoginItem, InstalledProgramIsTheOneBesideTheFirstMenuEntryWithAProgram) {
  constexpr auto executable = fs::perms::owner_all;
  constexpr auto notExecutable = fs::perms::owner_read | fs::perms::owner_write;
  const struct {
    const char* name;
    bool homeEntry;
    std::optional<fs::perms> homeProgram;
    bool systemEntry;
    std::optional<fs::perms> systemProgram;
    const char* found; // "home", "system" or "" for none
  } cases[] = {
      {"nothing installed", false, std::nullopt, false, std::nullopt, ""},
      {"in the user's data home", true, executable, false, std::nullopt, "home"},
      {"the user's before the system's", true, executable, true, executable, "home"},
      {"a menu entry whose program is gone", true, std::nullopt, true, executable, "system"},
      {"a program that cannot run", true, notExecutable, false, std::nullopt, ""},
      {"a program without a menu entry", false, executable, false, std::nullopt, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TemporaryDirectory root;
    const fs::path home = root.path() / "home/.local";
    const fs::path system = root.path() / "usr";
    install(home, c.homeEntry, c.homeProgram);
    install(system, c.systemEntry, c.systemProgram);
    // Both variables are set, so that an installation on the machine running the tests is not
    // found. XDG_DATA_DIRS starts with a folder that does not exist, which the search has to pass
    // over to reach the system one.
    const ScopedVariable dataHome("XDG_DATA_HOME", (home / "share").string());
    const ScopedVariable dataDirs("XDG_DATA_DIRS", (root.path() / "elsewhere").string() + ":" +
                                                       (system / "share").string());
    const std::string found = c.found;
    // For the case whose program is gone, both menu entries are located, home first. Three
    // parent_path() steps lead from home/.local/share/applications/quillon.desktop to home/.local,
    // where bin/quillon is missing, so the loop goes on and returns usr/bin/quillon.
    EXPECT_EQ(installedProgram(), found.empty()     ? fs::path()
                                  : found == "home" ? home / "bin/quillon"
                                                    : system / "bin/quillon");
  }
}

TEST(LoginItem, CurrentUserEntryStartsTheInstalledProgram) {
  const TemporaryDirectory root;
  const ScopedVariable config("XDG_CONFIG_HOME", (root.path() / "config").string());
  const ScopedVariable dataHome("XDG_DATA_HOME", (root.path() / "My Home/share").string());
  const ScopedVariable dataDirs("XDG_DATA_DIRS", (root.path() / "none").string());
  // The installation must stand before forCurrentUser(), which resolves the program once and
  // stores its path in the item.
  install(root.path() / "My Home", true, fs::perms::owner_all);

  ASSERT_TRUE(XdgLoginItem::forCurrentUser().set(true));
  // The expected text comes from autostartEntry() itself, so this checks which program is chosen
  // and where the entry goes; the exact format is pinned by the tests above.
  EXPECT_EQ(tessel::readFile(root.path() / "config/autostart/quillon.desktop").bytesIfRead(),
            autostartEntry((root.path() / "My Home/bin/quillon").string()));
}

TEST(LoginItem, CurrentUserEntryStartsThisProgramWhenNoneIsInstalled) {
  const TemporaryDirectory config;
  const ScopedVariable variable("XDG_CONFIG_HOME", config.path().string());
  // Neither data folder exists, so no menu entry is located and forCurrentUser() falls back to the
  // target of /proc/self/exe, here the test binary.
  const ScopedVariable dataHome("XDG_DATA_HOME", (config.path() / "data").string());
  const ScopedVariable dataDirs("XDG_DATA_DIRS", (config.path() / "none").string());
  const XdgLoginItem item = XdgLoginItem::forCurrentUser();
  EXPECT_EQ(item.entry(), config.path() / "autostart" / "quillon.desktop");

  // setLoginItem() builds an item of its own. The one above sees the change because isEnabled()
  // reads the file anew on each call.
  setLoginItem(true);
  EXPECT_TRUE(item.isEnabled());
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  // If the entry could not be read, value_or("") makes the search miss, and the expectation fails
  // instead of an empty optional being accessed.
  EXPECT_NE(tessel::readFile(item.entry()).bytesIfRead().value_or("").find("Exec=\"" + self + "\""),
            std::string::npos);
  setLoginItem(false);
  EXPECT_FALSE(item.isEnabled());
}

} // namespace
} // namespace quillon
