/*
 * Builds the set of Linux adapters that the relay model runs on and hands it over as one
 * RelayServices value. The order of construction matters: the trust check and the scheduler exist
 * before the ready watcher, which is built from them, and one accessibility connection is shared
 * by the watcher and the text inserter. The relay key is not loaded here; a callback for it is
 * stored instead.
 */
#include "Quillon/RelayApp/LinuxRelayServices.h"

#include <cstdlib>

#include "Quillon/ReadyWatcher/ReadyWatcher.h"
#include "Quillon/RelayModel/RelayKey.h"
#include "Quillon/platform/linux/AtspiAccessibility.h"
#include "Quillon/platform/linux/AtspiStatus.h"
#include "Quillon/platform/linux/AtspiTextInsertion.h"
#include "Quillon/platform/linux/AvahiAdvertiser.h"
#include "Quillon/platform/linux/ComputerName.h"
#include "Quillon/platform/linux/DesktopInserter.h"
#include "Quillon/platform/linux/KeyFile.h"
#include "Quillon/platform/linux/LogindWakeSource.h"
#include "Quillon/platform/linux/NetlinkPathMonitor.h"
#include "Quillon/platform/linux/PskTlsListener.h"
#include "Quillon/platform/linux/QtScheduler.h"
#include "Quillon/platform/linux/SettingsLegacyKey.h"
#include "Quillon/platform/linux/X11InputActivity.h"
#include "Quillon/platform/linux/XTestKeyboard.h"
#include "TesselCore/relay/Pairing.h"

namespace quillon {
namespace {

// AT-SPI text insertion with the accessibility connection it goes through.
struct AccessibleText {
  explicit AccessibleText(std::shared_ptr<AtspiAccessibility> connection)
      : accessibility(std::move(connection)), insertion(*accessibility) {}

  // Must stay declared before `insertion`: members are initialised in declaration order, and the
  // insertion is built by dereferencing this pointer.
  std::shared_ptr<AtspiAccessibility> accessibility;
  AtspiTextInsertion insertion;
};

// Text goes in through AT-SPI when it can, else it is typed through XTest; keys are pressed
// through XTest.
std::unique_ptr<Inserter> makeInserter(std::shared_ptr<AtspiAccessibility> accessibility) {
  // Both lambdas below hold this pointer, so the insertion and its connection live as long as
  // either of them does.
  const auto text = std::make_shared<AccessibleText>(std::move(accessibility));
  return std::make_unique<DesktopInserter>(
      [text](std::string_view inserted) {
        return text->insertion.insertViaAccessibility(inserted);
      },
      std::make_shared<XTestKeyboard>(),
      [text](std::string_view typedText) { return text->insertion.watchTyping(typedText); });
}

// The quiet-time limit: the environment's shorter one for tests, else the relay's.
double idleLimit() {
  if (const char* text = std::getenv(idleLimitVariable)) {
    char* end = nullptr;
    const double seconds = std::strtod(text, &end);
    // The whole text must be a number: "5s" stops at the "s" and is refused. Zero, negative values
    // and NaN fail the comparisons, and a value at or above the relay's limit is refused too, so
    // the variable can shorten the limit but not lengthen it.
    if (end != text && *end == '\0' && seconds > 0 && seconds < tessel::MacRelay::idleLimit) {
      return seconds;
    }
  }
  return tessel::MacRelay::idleLimit;
}

} // namespace

RelayServices makeLinuxRelayServices(QSettings& settings) {
  RelayServices services;
  services.scheduler = std::make_unique<QtScheduler>();
  services.trust = std::make_unique<AtspiStatus>();
  services.listeners = std::make_unique<PskTlsListenerFactory>();
  services.advertiser = std::make_unique<AvahiAdvertiser>();
  services.pathMonitor = std::make_unique<NetlinkPathMonitor>();
  services.wakeSource = std::make_unique<LogindWakeSource>();

  auto accessibility = std::make_shared<AtspiAccessibility>();
  // The trust check and the scheduler sit on the heap, so they stay where they are when `services`
  // is moved.
  services.watcher =
      std::make_unique<ReadyWatcher>(*services.trust, *services.scheduler, accessibility,
                                     std::make_unique<X11InputActivity>(), idleLimit());
  services.inserter = makeInserter(accessibility);

  // Holds `settings` by reference, so it must not be called once that object has gone.
  services.loadKey = [&settings] {
    KeyFile keyFile(KeyFile::defaultPath());
    SettingsLegacyKey legacyKey(&settings);
    return loadRelayKey(keyFile, legacyKey, tessel::MacRelay::makeRelayKey);
  };
  services.peerName = computerName();
  return services;
}

} // namespace quillon
