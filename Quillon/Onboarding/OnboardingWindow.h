#pragma once
// The first-run window: it asks for the accessibility permission, without which no text can
// be typed into other applications, then shows the pairing QR code, with a note where the
// desktop cannot type text. It moves on by itself when the permission arrives and ends
// onboarding shortly after a phone connects.

#include <QVariantAnimation>
#include <QWidget>
#include <functional>

#include "Quillon/RelayModel/RelayModel.h"
#include "Quillon/platform/AccessibilityTrust.h"
#include "Quillon/platform/Scheduler.h"

class QGraphicsOpacityEffect;
class QLabel;

namespace quillon {

class OnboardingWindow final : public QWidget {
  Q_OBJECT

public:
  static constexpr int windowWidth = 440;
  static constexpr int windowHeight = 520;
  static constexpr int sidePadding = 44;
  static constexpr int bottomPadding = 36;
  static constexpr int pageDotsTop = 28;
  static constexpr int pageDotSize = 6;
  static constexpr int pageDotSpacing = 6;
  static constexpr double dimPageDotOpacity = 0.15;
  static constexpr int pageTransitionMilliseconds = 300;
  static constexpr double titleFontSize = 19;
  static constexpr double bodyFontSize = 13;
  static constexpr int textSpacing = 8;
  // Permission page.
  static constexpr int permissionSpacing = 22;
  static constexpr double permissionMarkSize = 64;
  static constexpr int permissionButtonWidth = 220;
  static constexpr double hintFontSize = 11;
  // Pairing page.
  static constexpr int pairingSpacing = 20;
  static constexpr int qrSide = 200;
  static constexpr double badgeMarkSize = 26;
  static constexpr int badgePadding = 5;
  static constexpr double laterFontSize = 12;
  // Seconds from the desktop's accessibility notice to reading the trust again.
  static constexpr double trustNoticeDelay = 0.4;
  // Seconds from a phone connecting on the pairing page to the end of onboarding, long enough
  // to read "つながりました".
  static constexpr double connectedCloseDelay = 0.8;

  // `done` ends onboarding; it may be called more than once, also after the window is gone.
  // `canType` says whether the desktop can type text now (absent: it can); where it cannot, the
  // pairing page says which fields the phone's text does not reach.
  OnboardingWindow(RelayModel& relay, AccessibilityTrust& trust, Scheduler& scheduler,
                   std::function<void()> done, std::function<bool()> canType = {},
                   QWidget* parent = nullptr);

  // 0 = permission page, 1 = pairing page.
  int page() const { return page_; }

  // The permission button's action; it does not turn the page by itself.
  void requestTrust();
  // The application became active: the user may come back from granting the permission.
  void applicationBecameActive();
  // The desktop announced a change of its accessibility settings.
  void accessibilityChanged();

  // The cross-fade between the pages, for tests that step through it.
  QVariantAnimation& pageTransition() { return transition_; }

protected:
  // Shown with the permission already granted, the window starts on the pairing page.
  void showEvent(QShowEvent* event) override;
  // The window moves when dragged by its background.
  void mousePressEvent(QMouseEvent* event) override;

private:
  QWidget* makePermissionPage();
  QWidget* makePairingPage();
  // Turns to the pairing page once the permission is there.
  void advanceIfTrusted();
  // Shows the note on typing while the desktop cannot type.
  void updateTypingNote();
  void setPage(int page);
  void showTransition(double progress);

  RelayModel& relay_;
  AccessibilityTrust& trust_;
  Scheduler& scheduler_;
  std::function<void()> done_;
  std::function<bool()> canType_;
  int page_ = 0;

  QWidget* pageDots_ = nullptr;
  QWidget* permissionPage_ = nullptr;
  QWidget* pairingPage_ = nullptr;
  QGraphicsOpacityEffect* permissionFade_ = nullptr;
  QGraphicsOpacityEffect* pairingFade_ = nullptr;
  QLabel* pairingTitle_ = nullptr;
  QLabel* typingNote_ = nullptr;
  QVariantAnimation transition_;
};

} // namespace quillon
