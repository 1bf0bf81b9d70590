#include "Quillon/LinuxServices/LinuxRelayServices.h"

#include <QDBusConnection>
#include <cstdlib>
#include <optional>
#include <string>

#include "Quillon/LinuxServices/SessionRoutes.h"
#include "Quillon/ReadyWatcher/ReadyWatcher.h"
#include "Quillon/RelayModel/RelayKey.h"
#include "Quillon/platform/linux/AtspiAccessibility.h"
#include "Quillon/platform/linux/AtspiKeyEcho.h"
#include "Quillon/platform/linux/AtspiStatus.h"
#include "Quillon/platform/linux/AtspiTextInsertion.h"
#include "Quillon/platform/linux/AvahiAdvertiser.h"
#include "Quillon/platform/linux/ComputerName.h"
#include "Quillon/platform/linux/DesktopInserter.h"
#include "Quillon/platform/linux/KeyFile.h"
#include "Quillon/platform/linux/LogindWakeSource.h"
#include "Quillon/platform/linux/MutterIdleActivity.h"
#include "Quillon/platform/linux/NetlinkPathMonitor.h"
#include "Quillon/platform/linux/PlatformLog.h"
#include "Quillon/platform/linux/PortalKeyboard.h"
#include "Quillon/platform/linux/PskTlsListener.h"
#include "Quillon/platform/linux/QtScheduler.h"
#include "Quillon/platform/linux/ScreenSaverIdleActivity.h"
#include "Quillon/platform/linux/SeatKeymap.h"
#include "Quillon/platform/linux/SettingsLegacyKey.h"
#include "Quillon/platform/linux/WaylandInputActivity.h"
#include "Quillon/platform/linux/WaylandVirtualKeyboard.h"
#include "Quillon/platform/linux/X11InputActivity.h"
#include "Quillon/platform/linux/XTestKeyboard.h"
#include "TesselCore/relay/Pairing.h"

namespace quillon {
namespace {

// AT-SPI text insertion with the accessibility connection it goes through.
struct AccessibleText {
  explicit AccessibleText(std::shared_ptr<AtspiAccessibility> connection)
      : accessibility(std::move(connection)), insertion(*accessibility) {}

  std::shared_ptr<AtspiAccessibility> accessibility;
  AtspiTextInsertion insertion;
};

// The echo of typed keys with the accessibility connection it listens on: made for the XTest
// route only, which alone rebinds keycodes as fields confirm their keys, and whose typing check
// also takes a text whose field reported it as typed.
struct FollowedFields {
  explicit FollowedFields(std::shared_ptr<AtspiAccessibility> connection)
      : accessibility(std::move(connection)), echo(*accessibility) {}

  std::shared_ptr<AtspiAccessibility> accessibility;
  AtspiKeyEcho echo;
};

// Text goes in through AT-SPI when it can, else it is typed through the keyboard, which also
// presses the keys. Where the keyboard's route follows the fields' reports (`echo`), a typed
// text whose field cannot be read afterwards counts as typed when the field reported it.
std::unique_ptr<Inserter> makeInserter(std::shared_ptr<AtspiAccessibility> accessibility,
                                       std::shared_ptr<SyntheticKeyboard> keyboard,
                                       const std::shared_ptr<const AtspiKeyEcho>& echo) {
  const auto text = std::make_shared<AccessibleText>(std::move(accessibility));
  return std::make_unique<DesktopInserter>(
      [text](std::string_view inserted, Inserter::AccessibilityDone done) {
        text->insertion.insertViaAccessibility(inserted, std::move(done));
      },
      std::move(keyboard),
      [text, echo](std::string_view typedText) {
        std::optional<FieldWatch> watch = text->insertion.watchTyping(typedText);
        if (watch && echo) {
          // The text is typed after this watch is made, and the next one only once it is over:
          // the text the echo followed last is this one.
          watch->reportedInPlace = [echo] { return echo->showedEveryKey(); };
        }
        return watch;
      },
      [text] { return text->insertion.focusedPlace(); });
}

// An idle source that answers, with its name for the log.
struct ChosenIdleSource {
  std::unique_ptr<InputActivity> activity; // null when the source does not answer
  IdleSource source;
  std::string name;
};

// The source when it answers; X11's always does, if only with an unknown idle time.
ChosenIdleSource tryIdleSource(IdleSource source) {
  ChosenIdleSource chosen{nullptr, source, std::string(tessel::toRaw(source))};
  switch (source) {
  case IdleSource::compositorProtocol:
    if (auto wayland = std::make_unique<WaylandInputActivity>(); wayland->isConnected()) {
      chosen.name = wayland->protocol();
      chosen.activity = std::move(wayland);
    }
    break;
  case IdleSource::mutterIdleMonitor:
    if (auto mutter = std::make_unique<MutterIdleActivity>(); mutter->isConnected()) {
      chosen.activity = std::move(mutter);
    }
    break;
  case IdleSource::freedesktopScreenSaver:
    if (auto screenSaver = std::make_unique<ScreenSaverIdleActivity>();
        screenSaver->isConnected()) {
      chosen.activity = std::move(screenSaver);
    }
    break;
  case IdleSource::x11: {
    auto x11 = std::make_unique<X11InputActivity>();
    if (!x11->isConnected()) {
      chosen.name += " (no X server)";
    }
    chosen.activity = std::move(x11);
    break;
  }
  }
  return chosen;
}

// The first idle source in the session's order that answers.
ChosenIdleSource makeIdleSource(SessionType session) {
  for (const IdleSource source : idleSourceOrder(session)) {
    if (auto chosen = tryIdleSource(source); chosen.activity) {
      return chosen;
    }
  }
  return tryIdleSource(IdleSource::x11);
}

// A typing route and its keyboard.
struct ChosenKeyboard {
  std::shared_ptr<SyntheticKeyboard> keyboard;
  TypingRoute route;
  // The fields' reports of the keys, on the route that follows them; null on the others.
  std::shared_ptr<const AtspiKeyEcho> echo;
};

// The session's typing route. The portal's consent is asked for now, before the first text: a
// dialog that opened only when a text came would keep its first characters from arriving. The
// portal acknowledges keys that the compositor then drops (GNOME types only what its layout
// holds), so its texts are checked against the seat's keymap first.
ChosenKeyboard makeKeyboard(SessionType session, QSettings& settings,
                            const std::shared_ptr<AtspiAccessibility>& accessibility) {
  std::shared_ptr<WaylandVirtualKeyboard> virtualKeyboard;
  if (session == SessionType::wayland) {
    virtualKeyboard = std::make_shared<WaylandVirtualKeyboard>();
  }
  const TypingRoute route = typingRoute(session, virtualKeyboard && virtualKeyboard->isConnected());
  switch (route) {
  case TypingRoute::xtest:
    break;
  case TypingRoute::virtualKeyboard:
    return {std::move(virtualKeyboard), route};
  case TypingRoute::portal: {
    auto seatKeymap = std::make_shared<SeatKeymap>();
    auto portal = std::make_shared<PortalKeyboard>(
        [&settings] { return settings.value(portalRestoreTokenKey).toString().toStdString(); },
        [&settings](const std::string& token) {
          settings.setValue(portalRestoreTokenKey, QString::fromStdString(token));
          settings.sync();
        },
        [seatKeymap](unsigned long keysym) { return seatKeymap->holds(keysym); });
    portal->requestSession();
    return {std::move(portal), route};
  }
  }
  const auto followed = std::make_shared<FollowedFields>(accessibility);
  return {std::make_shared<XTestKeyboard>(std::string(),
                                          std::shared_ptr<KeyEcho>(followed, &followed->echo)),
          TypingRoute::xtest, std::shared_ptr<const AtspiKeyEcho>(followed, &followed->echo)};
}

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// The quiet-time limit: the environment's shorter one for tests, else the relay's.
double idleLimit() {
  if (const char* text = std::getenv(idleLimitVariable)) {
    char* end = nullptr;
    const double seconds = std::strtod(text, &end);
    if (end != text && *end == '\0' && seconds > 0 && seconds < tessel::MacRelay::idleLimit) {
      return seconds;
    }
  }
  return tessel::MacRelay::idleLimit;
}

} // namespace

LinuxRelayServices makeLinuxRelayServices(QSettings& settings) {
  RelayServices services;
  services.scheduler = std::make_unique<QtScheduler>();
  services.trust = std::make_unique<AtspiStatus>();
  services.listeners = std::make_unique<PskTlsListenerFactory>();
  services.advertiser = std::make_unique<AvahiAdvertiser>();
  services.pathMonitor = std::make_unique<NetlinkPathMonitor>();
  services.wakeSource = std::make_unique<LogindWakeSource>();

  const SessionType session =
      sessionType(environment("XDG_SESSION_TYPE"), environment("WAYLAND_DISPLAY"));
  ChosenIdleSource idle = makeIdleSource(session);
  auto accessibility = std::make_shared<AtspiAccessibility>();
  const ChosenKeyboard typing = makeKeyboard(session, settings, accessibility);
  qCInfo(platformLog, "Session %s: idle time from %s, typing through %s%s",
         tessel::toRaw(session).data(), idle.name.c_str(), tessel::toRaw(typing.route).data(),
         typing.keyboard->isConnected() ? "" : " (out of reach: nothing is typed)");
  if (environment("DISPLAY").empty() && environment("WAYLAND_DISPLAY").empty()) {
    qCWarning(platformLog, "No display (neither DISPLAY nor WAYLAND_DISPLAY names one that "
                           "answers): no field is "
                           "ready and nothing can be typed");
  }
  if (!QDBusConnection::sessionBus().isConnected()) {
    qCWarning(platformLog, "No session bus: accessibility is out of reach, so no field is ready");
  }
  if (session == SessionType::wayland && idle.source == IdleSource::x11) {
    qCWarning(platformLog,
              "The compositor offers no idle time; readiness sees only input to X clients");
  }

  auto watcher = std::make_unique<ReadyWatcher>(*services.trust, *services.scheduler, accessibility,
                                                std::move(idle.activity), idleLimit());
  const auto canType = [keyboard = typing.keyboard] { return keyboard->isConnected(); };
  watcher->canType = canType;
  services.watcher = std::move(watcher);
  services.inserter = makeInserter(accessibility, typing.keyboard, typing.echo);

  services.loadKey = [&settings] {
    KeyFile keyFile(KeyFile::defaultPath());
    SettingsLegacyKey legacyKey(&settings);
    return loadRelayKey(keyFile, legacyKey, tessel::MacRelay::makeRelayKey);
  };
  services.peerName = computerName();
  return {std::move(services), canType};
}

} // namespace quillon
