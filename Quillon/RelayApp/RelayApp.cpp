#include "Quillon/RelayApp/RelayApp.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

namespace quillon {

bool isOnboarded(const QSettings& settings) {
  const QVariant value = settings.value(onboardedKey);
  // QSettings' text formats give a stored boolean back as the text "true".
  if (value.typeId() == QMetaType::Bool) {
    return value.toBool();
  }
  return value.typeId() == QMetaType::QString && value.toString() == QLatin1String("true");
}

RelayApp::RelayApp(RelayServices services, QSettings& settings, Options options)
    : settings_(settings), options_(std::move(options)),
      relay_(std::make_unique<RelayModel>(std::move(services))) {
  if (!options_.quit) {
    options_.quit = [] { QCoreApplication::exit(0); };
  }
  // The desktop's accessibility notice goes on to the onboarding window, after whoever was
  // listening before.
  AccessibilityTrust& trust = relay_->accessibilityTrust();
  earlierTrustHook_ = std::move(trust.onChanged);
  trust.onChanged = [this] {
    if (earlierTrustHook_) {
      earlierTrustHook_();
    }
    if (onboarding_) {
      onboarding_->accessibilityChanged();
    }
  };
  // Coming back to the app, the user may have granted accessibility meanwhile.
  connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
          [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive) {
              relay_->refreshTrust();
            }
          });
}

RelayApp::~RelayApp() {
  relay_->accessibilityTrust().onChanged = std::move(earlierTrustHook_);
}

void RelayApp::finishLaunching() {
  const StatusDot::PanelMode mode =
      options_.panelMode ? *options_.panelMode : StatusDot::panelModeForDesktop();
  dot_ = std::make_unique<StatusDot>(
      *relay_, relay_->scheduler(),
      PanelServices{relay_->accessibilityTrust(), options_.loginItem, [this] { stop(); }}, mode);
  if (!isOnboarded(settings_)) {
    showOnboarding();
  }
}

void RelayApp::stop() {
  relay_->finishThen(options_.quit);
}

void RelayApp::showOnboarding() {
  if (!onboarding_) {
    // The window's call-back holds the app without keeping it alive.
    const QPointer<RelayApp> self(this);
    onboarding_ = std::make_unique<OnboardingWindow>(
        *relay_, relay_->accessibilityTrust(), relay_->scheduler(),
        [self] {
          if (self) {
            self->finishOnboarding();
          }
        },
        options_.canType);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      onboarding_->move(screen->availableGeometry().center() - onboarding_->rect().center());
    }
    // Without a tray the panel is a window already on screen, which the onboarding window
    // would cover.
    if (dot_) {
      dot_->placePanelBeside(*onboarding_);
    }
  }
  onboarding_->show();
  onboarding_->raise();
  onboarding_->activateWindow();
}

void RelayApp::finishOnboarding() {
  settings_.setValue(onboardedKey, true);
  settings_.sync();
  if (onboarding_) {
    onboarding_->close();
    // The call may come from one of the window's own buttons, so it goes once that returns.
    onboarding_.release()->deleteLater();
  }
  if (dot_) {
    dot_->bringPanelForward();
  }
}

} // namespace quillon
