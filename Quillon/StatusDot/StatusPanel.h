#pragma once
// The status panel: the computer's name as phones see it, one line on what the relay waits
// for, the accessibility request while it is missing, the pairing QR code, the login-item
// checkbox and the quit button. 300 points wide, as tall as its content.

#include <QWidget>
#include <functional>
#include <memory>

#include "Quillon/RelayModel/RelayModel.h"
#include "Quillon/platform/AccessibilityTrust.h"
#include "Quillon/platform/LoginItem.h"

class QCheckBox;
class QLabel;
class QToolButton;

namespace quillon {

class DotMark;
class Pill;

// What the panel reaches besides the relay model.
struct PanelServices {
  AccessibilityTrust& trust;
  // Absent: the app does not open at login and the checkbox changes nothing.
  std::shared_ptr<const LoginItem> loginItem;
  // Ends the app at once; nothing is saved first.
  std::function<void()> quit;
};

// The status line, by the first rule that holds: no trust, no phone, a ready field, else none.
QString statusLine(bool trusted, int connected, bool ready);

// Asks the desktop for accessibility, stores the answer in the model and checks readiness
// again, so that readiness and the dot follow at once.
void requestTrust(RelayModel& relay, AccessibilityTrust& trust);

class StatusPanel final : public QWidget {
  Q_OBJECT

public:
  static constexpr int panelWidth = 300;
  static constexpr int padding = 18;
  static constexpr int headerSpacing = 14;
  static constexpr double markSize = 34;
  static constexpr int nameSpacing = 2;
  static constexpr double nameFontSize = 15;
  static constexpr double statusFontSize = 12;
  static constexpr double sectionFontSize = 12;
  static constexpr int qrSide = 168;
  static constexpr int qrTopSpacing = 12;
  static constexpr double captionFontSize = 11;
  static constexpr double rowFontSize = 12;
  static constexpr int rowVerticalPadding = 12;

  StatusPanel(RelayModel& relay, PanelServices services, QWidget* parent = nullptr);

  // Whether the QR section is expanded.
  bool showsQR() const { return showsQR_; }
  void setShowsQR(bool shows);
  // The login checkbox's value.
  bool login() const { return login_; }

  // The trust button's action.
  void requestTrust();

protected:
  // Each time the panel is shown with no phone connected, the QR section opens.
  void showEvent(QShowEvent* event) override;

private:
  QWidget* makeHeader();
  QWidget* makeQrSection();
  QWidget* makeBottomRow();
  // Follows the model's state: dot mark, status line, trust button.
  void refresh();
  // Keeps the width and takes the height the content needs.
  void fitHeight();
  void setLogin(bool login);

  RelayModel& relay_;
  PanelServices services_;
  bool showsQR_ = false;
  bool login_ = false;

  DotMark* mark_ = nullptr;
  QLabel* statusLine_ = nullptr;
  QWidget* trustRow_ = nullptr;
  QToolButton* qrToggle_ = nullptr;
  QWidget* qrContent_ = nullptr;
  QCheckBox* loginBox_ = nullptr;
};

} // namespace quillon
