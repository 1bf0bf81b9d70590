/*
 * Builds both pages up front in one grid cell and moves between them with a page number that only
 * grows and a single animation. Trust is looked up in the relay when the window is shown, when the
 * application becomes active and shortly after an accessibility notice; once it is there, setPage
 * starts the fade, and showTransition turns its values into page opacities and dot brightness. The
 * constructor must create the dots, pages and effects before its first showTransition call, which
 * dereferences them.
 */
#include "Quillon/Onboarding/OnboardingWindow.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

#include "Quillon/RelayModel/QrImage.h"
#include "Quillon/SharedWidgets/DotMark.h"
#include "Quillon/SharedWidgets/PanelStyle.h"
#include "Quillon/SharedWidgets/Pill.h"
#include "Quillon/SharedWidgets/QrView.h"
#include "Quillon/StatusDot/StatusPanel.h"
#include "TesselCore/relay/Pairing.h"

namespace quillon {
namespace {

// The two page dots; the second brightens as the pairing page fades in.
class PageDots final : public QWidget {
public:
  explicit PageDots(QWidget* parent) : QWidget(parent) {
    // Two dots and one gap: 2 * 6 + 6 = 18 wide and 6 high.
    setFixedSize(2 * OnboardingWindow::pageDotSize + OnboardingWindow::pageDotSpacing,
                 OnboardingWindow::pageDotSize);
    setAttribute(Qt::WA_TranslucentBackground);
  }

  // 0 on the permission page, 1 on the pairing page.
  void setProgress(double progress) {
    progress_ = progress;
    update();
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(PanelStyle::primary(palette()));
    const double dim = OnboardingWindow::dimPageDotOpacity;
    // The first dot stays opaque; the second goes from 0.15 at progress 0 through 0.575 at 0.5 to
    // 1 at the end.
    const double opacities[] = {1, dim + (1 - dim) * progress_};
    for (int dot = 0; dot < 2; ++dot) {
      painter.setOpacity(opacities[dot]);
      const int left = dot * (OnboardingWindow::pageDotSize + OnboardingWindow::pageDotSpacing);
      painter.drawEllipse(
          QRectF(left, 0, OnboardingWindow::pageDotSize, OnboardingWindow::pageDotSize));
    }
  }

private:
  double progress_ = 0;
};

// A white disc carrying a filled dot mark, set in the middle of the QR code.
class Badge final : public QWidget {
public:
  explicit Badge(QWidget* parent) : QWidget(parent) {
    // 26 + 2 * 5 = 36 a side. The casts below drop any fraction, so a fractional mark size would
    // shrink the disc slightly.
    const double side = OnboardingWindow::badgeMarkSize + 2 * OnboardingWindow::badgePadding;
    setFixedSize(static_cast<int>(side), static_cast<int>(side));
    setAttribute(Qt::WA_TranslucentBackground);
    auto* mark = new DotMark(true, OnboardingWindow::badgeMarkSize, this);
    mark->move((width() - mark->width()) / 2, (height() - mark->height()) / 2);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(rect()));
  }
};

// Plain text format keeps Qt from detecting markup in the text and rendering it as rich text. The
// parent owns the label.
QLabel* makeLabel(const QString& text, double size, QFont::Weight weight, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setFont(PanelStyle::font(size, weight));
  label->setAlignment(Qt::AlignHCenter);
  return label;
}

// Serves both the first build of the page and later changes of the count, so the title returns to
// the camera prompt when the count falls back to 0.
QString pairingTitle(int connected) {
  return connected < 1 ? QStringLiteral("iPhone のカメラで読んでください")
                       : QStringLiteral("つながりました");
}

} // namespace

OnboardingWindow::OnboardingWindow(RelayModel& relay, AccessibilityTrust& trust,
                                   Scheduler& scheduler, std::function<void()> done,
                                   std::function<bool()> canType, QWidget* parent)
    : QWidget(parent), relay_(relay), trust_(trust), scheduler_(scheduler), done_(std::move(done)),
      canType_(std::move(canType)) {
  // CustomizeWindowHint drops the default title bar hints, leaving just the title and the close
  // button that are named here.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(windowWidth, windowHeight);
  setAutoFillBackground(true);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(sidePadding, 0, sidePadding, bottomPadding);
  column->setSpacing(0);
  column->addSpacing(pageDotsTop);
  pageDots_ = new PageDots(this);
  column->addWidget(pageDots_, 0, Qt::AlignHCenter);
  column->addStretch(1);

  // Both pages share one place, so that they can cross-fade; each keeps its size while hidden.
  auto* pages = new QWidget(this);
  auto* stack = new QGridLayout(pages);
  stack->setContentsMargins(0, 0, 0, 0);
  permissionPage_ = makePermissionPage();
  pairingPage_ = makePairingPage();
  for (QWidget* page : {permissionPage_, pairingPage_}) {
    // The make functions return widgets without a parent; from here on the container owns and
    // deletes them.
    page->setParent(pages);
    QSizePolicy policy = page->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    page->setSizePolicy(policy);
    stack->addWidget(page, 0, 0);
  }
  // A widget takes ownership of its graphics effect, and an effect can serve one widget at a time,
  // so each page gets its own.
  permissionFade_ = new QGraphicsOpacityEffect(permissionPage_);
  permissionPage_->setGraphicsEffect(permissionFade_);
  pairingFade_ = new QGraphicsOpacityEffect(pairingPage_);
  pairingPage_->setGraphicsEffect(pairingFade_);
  column->addWidget(pages);
  column->addStretch(1);

  QEasingCurve easeInOut(QEasingCurve::BezierSpline);
  // Slow at both ends and symmetric: half of the duration gives a progress of exactly 0.5.
  easeInOut.addCubicBezierSegment({0.42, 0}, {0.58, 1}, {1, 1});
  transition_.setEasingCurve(easeInOut);
  transition_.setDuration(pageTransitionMilliseconds);
  transition_.setStartValue(0.0);
  transition_.setEndValue(1.0);
  connect(&transition_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& value) { showTransition(value.toDouble()); });
  // The old page is hidden only after the fade, so it stays visible while it fades and takes no
  // clicks afterwards.
  connect(&transition_, &QVariantAnimation::finished, permissionPage_, &QWidget::hide);
  showTransition(0);
  pairingPage_->hide();
  updateTypingNote();

  connect(&relay_, &RelayModel::connectedChanged, this, [this](int connected) {
    pairingTitle_->setText(pairingTitle(connected));
    // The page test keeps a phone that connects during the permission step from ending onboarding
    // before the permission is there.
    if (connected >= 1 && page_ == 1) {
      // Not cancelled when the window goes: `done` copes with a second call.
      scheduler_.schedule(connectedCloseDelay, [done = done_] {
        // The lambda holds its own copy of the callback and touches no member, since it may run
        // after the window is destroyed.
        if (done) {
          done();
        }
      });
    }
  });
  // The window is the context object, so Qt drops this connection when the window is destroyed.
  connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
          [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive) {
              applicationBecameActive();
            }
          });
}

QWidget* OnboardingWindow::makePermissionPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("permissionPage"));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(permissionSpacing);
  column->addStretch(1);
  column->addWidget(new DotMark(true, permissionMarkSize, page), 0, Qt::AlignHCenter);

  auto* texts = new QVBoxLayout;
  texts->setSpacing(textSpacing);
  auto* title = makeLabel(QStringLiteral("アクセシビリティを許可してください"), titleFontSize,
                          QFont::Bold, page);
  title->setObjectName(QStringLiteral("permissionTitle"));
  texts->addWidget(title);
  auto* explanation = makeLabel(QStringLiteral("話した文を、このコンピューターの入力欄に入れるのに"
                                               "使います。入れる以外のことはしません。"),
                                bodyFontSize, QFont::Normal, page);
  explanation->setObjectName(QStringLiteral("permissionExplanation"));
  // As many lines as it needs, never cut short.
  explanation->setWordWrap(true);
  PanelStyle::setTextColor(*explanation, PanelStyle::secondary(explanation->palette()));
  texts->addWidget(explanation);
  column->addLayout(texts);

  auto* button = new Pill(QStringLiteral("システム設定を開く"), true, page);
  button->setObjectName(QStringLiteral("permissionButton"));
  button->setFixedWidth(permissionButtonWidth);
  connect(button, &QAbstractButton::clicked, this, &OnboardingWindow::requestTrust);
  column->addWidget(button, 0, Qt::AlignHCenter);

  auto* hint = makeLabel(QStringLiteral("オンにすると、自動で次へ進みます"), hintFontSize,
                         QFont::Normal, page);
  hint->setObjectName(QStringLiteral("permissionHint"));
  PanelStyle::setTextColor(*hint, PanelStyle::tertiary(hint->palette()));
  column->addWidget(hint);
  column->addStretch(1);
  return page;
}

// Runs once, from the constructor, so the relay must already have the name and key that the code
// is to carry.
QWidget* OnboardingWindow::makePairingPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("pairingPage"));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(pairingSpacing);
  column->addStretch(1);

  const auto url = tessel::MacRelay::pairURL(relay_.peerName(), relay_.key());
  // A missing URL and a failed image both end as a null image; the page is then built without the
  // code but keeps its texts and button.
  const QImage code = url ? qrImage(*url) : QImage();
  if (!code.isNull()) {
    auto* view = new QrView(code, qrSide, page);
    view->setObjectName(QStringLiteral("qrCode"));
    // As a child of the view, the badge is painted over the code and moves along with it.
    auto* badge = new Badge(view);
    badge->move((view->width() - badge->width()) / 2, (view->height() - badge->height()) / 2);
    column->addWidget(view, 0, Qt::AlignHCenter);
  }

  auto* texts = new QVBoxLayout;
  texts->setSpacing(textSpacing);
  // The signal reports later changes only, so a phone that is already connected has to be read
  // here.
  pairingTitle_ = makeLabel(pairingTitle(relay_.connected()), titleFontSize, QFont::Bold, page);
  pairingTitle_->setObjectName(QStringLiteral("pairingTitle"));
  texts->addWidget(pairingTitle_);
  auto* explanation =
      makeLabel(QStringLiteral("Pennard が開いて、このコンピューターとつながります。"),
                bodyFontSize, QFont::Normal, page);
  explanation->setObjectName(QStringLiteral("pairingExplanation"));
  explanation->setWordWrap(true);
  PanelStyle::setTextColor(*explanation, PanelStyle::secondary(explanation->palette()));
  texts->addWidget(explanation);
  // Shown only while the desktop cannot type: AT-SPI then reaches only the fields it can set.
  // Broken after the reason, so that no line ends inside a word.
  typingNote_ = makeLabel(QStringLiteral("このデスクトップではキー入力を送れないため、\n"
                                         "アクセシビリティで文字を入れられない入力欄には"
                                         "入力できません。"),
                          hintFontSize, QFont::Normal, page);
  typingNote_->setObjectName(QStringLiteral("typingNote"));
  typingNote_->setWordWrap(true);
  PanelStyle::setTextColor(*typingNote_, PanelStyle::tertiary(typingNote_->palette()));
  texts->addWidget(typingNote_);
  column->addLayout(texts);

  auto* later = new QPushButton(QStringLiteral("あとで"), page);
  later->setObjectName(QStringLiteral("laterButton"));
  later->setFlat(true);
  later->setFont(PanelStyle::font(laterFontSize));
  PanelStyle::setTextColor(*later, PanelStyle::secondary(later->palette()));
  connect(later, &QPushButton::clicked, this, [this] {
    // Calling an empty std::function throws, hence the test.
    if (done_) {
      done_();
    }
  });
  column->addWidget(later, 0, Qt::AlignHCenter);
  column->addStretch(1);
  return page;
}

void OnboardingWindow::requestTrust() {
  // The qualifier picks the free function; the bare name would find this member, which takes no
  // arguments.
  quillon::requestTrust(relay_, trust_);
}

void OnboardingWindow::applicationBecameActive() {
  // This comes before advanceIfTrusted, which asks the relay for its trust and would otherwise act
  // on the earlier reading.
  relay_.refreshTrust();
  // Back from the desktop's consent dialog, the typing route may have changed.
  updateTypingNote();
  advanceIfTrusted();
}

void OnboardingWindow::accessibilityChanged() {
  // The desktop's notice may come before the new setting can be read back.
  const QPointer<OnboardingWindow> self(this);
  const QPointer<RelayModel> relay(&relay_);
  // Window and relay may each be gone when the delay ends, and their QPointers are then null. They
  // are tested separately, so the relay is still refreshed after the window has closed.
  scheduler_.schedule(trustNoticeDelay, [self, relay] {
    if (relay) {
      relay->refreshTrust();
    }
    if (self) {
      self->advanceIfTrusted();
    }
  });
}

void OnboardingWindow::showEvent(QShowEvent* event) {
  updateTypingNote();
  // Runs at each show, but setPage ignores a page already reached, so showing the window again
  // does not replay the fade.
  if (relay_.trusted()) {
    setPage(1);
  }
  QWidget::showEvent(event);
}

void OnboardingWindow::mousePressEvent(QMouseEvent* event) {
  // windowHandle() is null until the native window exists, and startSystemMove() returns false
  // where the platform cannot move it; the press then goes to the base class.
  if (event->button() == Qt::LeftButton && windowHandle() != nullptr &&
      windowHandle()->startSystemMove()) {
    event->accept();
    return;
  }
  QWidget::mousePressEvent(event);
}

void OnboardingWindow::advanceIfTrusted() {
  if (relay_.trusted() && page_ == 0) {
    setPage(1);
  }
}

void OnboardingWindow::updateTypingNote() {
  // An absent canType_ hides the note. Nothing signals a change of the answer, so it is asked
  // again at each show, activation and page turn.
  typingNote_->setVisible(canType_ && !canType_());
}

void OnboardingWindow::setPage(int page) {
  // Pages only go forward.
  if (page <= page_) {
    return;
  }
  page_ = page;
  updateTypingNote();
  // The constructor hid this page and nothing else shows it; without this call the fade would end
  // on an empty place.
  pairingPage_->show();
  transition_.start();
}

void OnboardingWindow::showTransition(double progress) {
  // The two opacities add up to 1: at progress 0.25 the permission page has 0.75 and the pairing
  // page 0.25.
  permissionFade_->setOpacity(1 - progress);
  pairingFade_->setOpacity(progress);
  // A fade paints through an offscreen layer; a page at rest is painted directly.
  const bool fading = progress > 0 && progress < 1;
  // A disabled effect no longer applies its opacity, so at rest the other page is kept out of
  // sight by hide(), not by an opacity of 0.
  permissionFade_->setEnabled(fading);
  pairingFade_->setEnabled(fading);
  // The member is a plain QWidget pointer because PageDots is local to this source; the cast holds
  // as long as the constructor assigns a PageDots.
  static_cast<PageDots*>(pageDots_)->setProgress(progress);
}

} // namespace quillon
