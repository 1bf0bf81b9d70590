#include "Quillon/StatusDot/StatusDot.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "Quillon/StatusDot/DotImage.h"

namespace quillon {
namespace {

QRect availableArea(const QPoint& point) {
  QScreen* screen = QGuiApplication::screenAt(point);
  if (screen == nullptr) {
    screen = QGuiApplication::primaryScreen();
  }
  return screen != nullptr ? screen->availableGeometry() : QRect();
}

// The top-left corner moved as little as needed for the size to fit inside the area, or to
// its top-left where it cannot.
QPoint keptInside(const QPoint& topLeft, const QSize& size, const QRect& available) {
  return {std::clamp(topLeft.x(), available.left(),
                     std::max(available.left(), available.right() + 1 - size.width())),
          std::clamp(topLeft.y(), available.top(),
                     std::max(available.top(), available.bottom() + 1 - size.height()))};
}

} // namespace

double pulseScale(double elapsed) {
  // sin(π) is not exactly 0 in floating point; the pulse must end at rest size.
  if (elapsed >= StatusDot::pulseDuration - StatusDot::pulseEndTolerance) {
    return 1;
  }
  const double t = elapsed / StatusDot::pulseDuration;
  return 1 + StatusDot::pulseGrowth * std::sin(std::numbers::pi * t);
}

QPoint panelPosition(const QRect& anchor, const QSize& panel, const QRect& available) {
  int x = anchor.center().x() - panel.width() / 2;
  int y = anchor.bottom() + 1;
  const bool roomBelow = y + panel.height() <= available.bottom() + 1;
  if (!roomBelow && anchor.top() - panel.height() >= available.top()) {
    y = anchor.top() - panel.height();
  }
  return keptInside({x, y}, panel, available);
}

QPoint startPanelPosition(const QSize& panel, const QRect& available, const QPoint& pointer,
                          int margin) {
  const QRect inside = available.marginsRemoved({margin, margin, margin, margin});
  const int left = inside.left();
  const int right = inside.right() + 1 - panel.width();
  const int top = inside.top();
  const int bottom = inside.bottom() + 1 - panel.height();
  QPoint farthest;
  long long farthestDistance = -1;
  for (const QPoint corner :
       {QPoint(left, top), QPoint(right, top), QPoint(left, bottom), QPoint(right, bottom)}) {
    const QPoint offset = QRect(corner, panel).center() - pointer;
    const long long distance = static_cast<long long>(offset.x()) * offset.x() +
                               static_cast<long long>(offset.y()) * offset.y();
    if (distance > farthestDistance) {
      farthest = corner;
      farthestDistance = distance;
    }
  }
  return keptInside(farthest, panel, available);
}

SideBySide sideBySide(const QSize& first, const QSize& second, const QRect& available, int gap) {
  const int width = first.width() + gap + second.width();
  const int left = available.left() + (available.width() - width) / 2;
  const auto centredVertically = [&available](const QSize& size) {
    return available.top() + (available.height() - size.height()) / 2;
  };
  const QPoint firstPlace = keptInside({left, centredVertically(first)}, first, available);
  const QPoint secondPlace = keptInside(
      {firstPlace.x() + first.width() + gap, centredVertically(second)}, second, available);
  return {firstPlace, secondPlace};
}

StatusDot::PanelMode StatusDot::panelModeForDesktop() {
  return QSystemTrayIcon::isSystemTrayAvailable() ? PanelMode::popup : PanelMode::window;
}

StatusDot::StatusDot(RelayModel& relay, Scheduler& scheduler, PanelServices panelServices,
                     PanelMode mode, QObject* parent)
    : QObject(parent), relay_(relay), scheduler_(scheduler), mode_(mode),
      panel_(std::make_unique<StatusPanel>(relay, std::move(panelServices))) {
  if (mode_ == PanelMode::popup) {
    // A popup closes by itself when the user clicks elsewhere.
    panel_->setWindowFlags(Qt::Popup);
  } else {
    panel_->setWindowFlags(Qt::Window);
    // The window comes up at every start; the keyboard focus stays in the user's field, where
    // the phone's text goes.
    panel_->setAttribute(Qt::WA_ShowWithoutActivating);
    panel_->installEventFilter(this);
  }

  connect(&item_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason why) {
    // Tray hosts differ in which button they report; either click opens the panel.
    if (why == QSystemTrayIcon::Trigger || why == QSystemTrayIcon::Context) {
      toggle();
    }
  });

  // Connection count and readiness together decide the look; the current pair is drawn at
  // once, so the icon is never shown empty.
  const auto drawLatest = [this] { draw(currentLook(), 1); };
  connect(&relay_, &RelayModel::connectedChanged, this, drawLatest);
  connect(&relay_, &RelayModel::readyChanged, this, drawLatest);
  drawLatest();

  // Every new insertion moment starts a pulse; so does one already there.
  const auto pulseOnInsert = [this] {
    if (relay_.lastInsert()) {
      startPulse();
    }
  };
  connect(&relay_, &RelayModel::lastInsertChanged, this, pulseOnInsert);
  pulseOnInsert();

  if (mode_ == PanelMode::popup) {
    item_.show();
  } else {
    const QPoint pointer = QCursor::pos();
    const QRect area = availableArea(pointer);
    panel_->move(startPanelPosition(panel_->size(), area, pointer, startMargin));
    panel_->show();
    // Showing may open the QR section and so change the height; the place follows.
    panel_->move(startPanelPosition(panel_->size(), area, pointer, startMargin));
  }
}

StatusDot::~StatusDot() {
  if (pulse_) {
    scheduler_.cancel(*pulse_);
  }
  panel_->removeEventFilter(this);
}

StatusDot::Look StatusDot::currentLook() const {
  return dotLook(relay_.connected(), relay_.ready());
}

void StatusDot::draw(Look look, double scale) {
  look_ = look;
  scale_ = scale;
  const QIcon icon = dotIcon(look, scale);
  const QString label = dotLabel(look);
  item_.setIcon(icon);
  if (item_.toolTip() != label) {
    item_.setToolTip(label);
  }
  if (mode_ == PanelMode::window) {
    panel_->setWindowIcon(icon);
    if (panel_->windowTitle() != label) {
      panel_->setWindowTitle(label);
      panel_->setAccessibleName(label);
    }
  }
}

void StatusDot::startPulse() {
  if (pulse_) {
    scheduler_.cancel(*pulse_);
  }
  pulseStart_ = scheduler_.now();
  const QPointer<StatusDot> self(this);
  pulse_ = scheduler_.schedule(pulseInterval, [self] {
    if (self) {
      self->pulseStep();
    }
  });
}

void StatusDot::placePanelBeside(QWidget& window) {
  if (mode_ != PanelMode::window) {
    return;
  }
  // A window's frame, where the window manager has added one, is part of its place.
  const QRect panel = panel_->frameGeometry();
  const SideBySide places = sideBySide(window.frameGeometry().size(), panel.size(),
                                       availableArea(panel.center()), besideGap);
  window.move(places.first);
  panel_->move(places.second);
}

void StatusDot::bringPanelForward() {
  if (mode_ == PanelMode::window && panel_->isVisible() && !panel_->isMinimized()) {
    // In front, but not active: taking the focus would leave the user's field not ready.
    panel_->raise();
  }
}

void StatusDot::pulseStep() {
  pulse_.reset();
  const double elapsed = scheduler_.now() - pulseStart_;
  // The look may have changed since the pulse began; it is read again at every step.
  draw(currentLook(), pulseScale(elapsed));
  if (elapsed >= pulseDuration - pulseEndTolerance) {
    return;
  }
  const QPointer<StatusDot> self(this);
  pulse_ = scheduler_.schedule(pulseInterval, [self] {
    if (self) {
      self->pulseStep();
    }
  });
}

void StatusDot::toggle() {
  if (panel_->isVisible()) {
    panel_->hide();
    return;
  }
  const auto place = [this] {
    if (mode_ != PanelMode::popup) {
      return;
    }
    const QRect icon = item_.geometry();
    // Tray hosts reached over D-Bus do not say where the icon is; the pointer that clicked
    // it is the best guess.
    const QRect anchor = icon.isEmpty() ? QRect(QCursor::pos(), QSize(1, 1)) : icon;
    panel_->move(panelPosition(anchor, panel_->size(), availableArea(anchor.center())));
  };
  place();
  panel_->show();
  // Showing may open the QR section and so change the height; the place follows.
  place();
  panel_->raise();
  panel_->activateWindow();
}

bool StatusDot::eventFilter(QObject* watched, QEvent* event) {
  // The panel window is the app's only way in when there is no tray: closing it would leave
  // the app running out of reach, so it is minimised instead.
  if (watched == panel_.get() && event->type() == QEvent::Close) {
    event->ignore();
    panel_->showMinimized();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

} // namespace quillon
