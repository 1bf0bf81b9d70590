#pragma once
// The app's permanent face: a dot in the system tray that shows whether a phone is connected
// and a field is ready, swells briefly after every insertion, and opens or closes the status
// panel as a popup when clicked. Where the desktop has no tray, the panel is an ordinary
// window instead, so the app stays within reach.

#include <QObject>
#include <QSystemTrayIcon>
#include <memory>
#include <optional>

#include "Quillon/RelayModel/RelayModel.h"
#include "Quillon/StatusDot/DotLook.h"
#include "Quillon/StatusDot/StatusPanel.h"
#include "Quillon/platform/Scheduler.h"

namespace quillon {

class StatusDot final : public QObject {
  Q_OBJECT

public:
  using Look = DotLook;

  // How the panel appears: as a popup under the tray icon, or as a window of its own.
  enum class PanelMode { popup, window };

  // A pulse: 0.35 s long, growing the dot by up to 35 %, redrawn 60 times a second.
  static constexpr double pulseDuration = 0.35;
  static constexpr double pulseGrowth = 0.35;
  static constexpr double pulseInterval = 1.0 / 60;
  // Clock readings carry rounding errors; a step this close to the end (in seconds) is the end.
  static constexpr double pulseEndTolerance = 1e-6;

  // Pixels between the panel window and a window placed beside it, room for their frames.
  static constexpr int besideGap = 24;
  // How far the panel window that comes up at start stays from the screen's edges.
  static constexpr int startMargin = 24;

  // Popup when the desktop has a tray host, window otherwise.
  static PanelMode panelModeForDesktop();

  StatusDot(RelayModel& relay, Scheduler& scheduler, PanelServices panelServices, PanelMode mode,
            QObject* parent = nullptr);
  ~StatusDot() override;

  // The tray icon's click: opens or closes the panel.
  void toggle();
  // Shows the look at the scale (1 at rest): the icon, its tooltip and, with a panel window,
  // the window's icon and title.
  void draw(Look look, double scale);
  // Starts the pulse, or starts it again from the beginning.
  void startPulse();
  // With a panel window: puts `window` on the left of the panel on the panel's screen, so
  // that neither hides the other. A popup panel is placed only when it opens.
  void placePanelBeside(QWidget& window);
  // With a panel window that is shown and not minimised: brings it in front, without taking
  // the keyboard focus from another application's field.
  void bringPanelForward();

  QSystemTrayIcon& item() { return item_; }
  StatusPanel& panel() { return *panel_; }
  PanelMode panelMode() const { return mode_; }
  // What was drawn last.
  Look look() const { return look_; }
  double scale() const { return scale_; }
  bool isPulsing() const { return pulse_.has_value(); }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void pulseStep();
  Look currentLook() const;

  RelayModel& relay_;
  Scheduler& scheduler_;
  PanelMode mode_;
  QSystemTrayIcon item_;
  std::unique_ptr<StatusPanel> panel_;
  Look look_ = Look::off;
  double scale_ = 1;
  std::optional<Scheduler::TaskId> pulse_;
  tessel::Moment pulseStart_;
};

// The dot's scale `elapsed` seconds into a pulse: 1 + 0.35 × sin(π t) with t = elapsed / 0.35,
// and exactly 1 from the end on.
double pulseScale(double elapsed);

// Where the panel's top-left corner goes: centred under the anchor (the tray icon, or the
// pointer where the icon's place is unknown), above it when there is no room below, and kept
// inside the screen's available area.
QPoint panelPosition(const QRect& anchor, const QSize& panel, const QRect& available);

// Where the panel window that comes up at start goes when there is no tray: into the corner of
// the available area, `margin` inside it, that is farthest from the pointer. The user may be
// clicking into a field just as it appears; a window that came up under the pointer would take
// that click, and the keyboard focus with it.
QPoint startPanelPosition(const QSize& panel, const QRect& available, const QPoint& pointer,
                          int margin);

// The top-left corners of two windows side by side, `gap` apart, the first on the left.
struct SideBySide {
  QPoint first;
  QPoint second;
};

// The pair centred in the available area, each window centred vertically, all kept inside
// the area; where the pair is wider than the area, the first keeps its left edge and the
// second its right edge, and they overlap.
SideBySide sideBySide(const QSize& first, const QSize& second, const QRect& available, int gap);

} // namespace quillon
