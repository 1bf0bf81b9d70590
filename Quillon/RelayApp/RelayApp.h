#pragma once
// The app's frame: it starts the relay at once, puts the status dot in the tray when start-up
// has finished, and shows the first-run window until the user has been through it. There is
// no main window; the app ends through the panel's quit button (or, in the program, a stop
// signal that quits the event loop the same way).

#include <QObject>
#include <QPointer>
#include <QSettings>
#include <functional>
#include <memory>
#include <optional>

#include "Quillon/Onboarding/OnboardingWindow.h"
#include "Quillon/RelayModel/RelayModel.h"
#include "Quillon/StatusDot/StatusDot.h"
#include "Quillon/platform/LoginItem.h"

namespace quillon {

// The preference that says the user has finished onboarding.
inline const QString onboardedKey = QStringLiteral("onboarded");

// Whether onboarding is done; a missing value, or one that is not a boolean true, is false.
bool isOnboarded(const QSettings& settings);

// What the app frame may be given besides its services; the defaults suit the desktop.
struct RelayAppOptions {
  // Whether the app opens at login; absent, it does not and the panel's box changes nothing.
  std::shared_ptr<const LoginItem> loginItem;
  // Ends the app; by default the event loop, without asking any window.
  std::function<void()> quit;
  // How the panel appears; by default what the desktop allows.
  std::optional<StatusDot::PanelMode> panelMode;
  // Whether the desktop can type text; absent, it can. The first-run window says what it means
  // when it cannot.
  std::function<bool()> canType;
};

class RelayApp final : public QObject {
  Q_OBJECT

public:
  using Options = RelayAppOptions;

  // Creates and starts the relay model from the services, which the model owns from here on;
  // the windows reach the trust check and the scheduler through the model. `settings` must
  // outlive the app.
  RelayApp(RelayServices services, QSettings& settings, Options options = {});
  ~RelayApp() override;

  // Start-up has finished: the status dot, then onboarding unless it is done.
  void finishLaunching();
  // Ends the app (the panel's quit button, a stop signal) once the text under way is over and
  // acknowledged; no other text or key is begun meanwhile.
  void stop();
  // Shows the onboarding window in front, making it only when there is none; a new one goes
  // beside a panel window.
  void showOnboarding();
  // Onboarding's end: stores "onboarded", then closes and drops the window and brings a panel
  // window forward, leaving the keyboard focus where it is.
  void finishOnboarding();

  RelayModel& relay() { return *relay_; }
  // Absent before start-up has finished.
  StatusDot* dot() { return dot_.get(); }
  // Absent when no onboarding window exists.
  OnboardingWindow* onboarding() { return onboarding_.get(); }

private:
  QSettings& settings_;
  Options options_;
  // What listened to the trust's change notice before the app did.
  std::function<void()> earlierTrustHook_;
  std::unique_ptr<RelayModel> relay_;
  std::unique_ptr<StatusDot> dot_;
  std::unique_ptr<OnboardingWindow> onboarding_;
};

} // namespace quillon
