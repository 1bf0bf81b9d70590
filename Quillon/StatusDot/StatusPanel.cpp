/*
 * Builds the status panel and keeps it in step with the relay model. The constructor stacks
 * header, trust row, QR section and bottom row, then connects the model's signals to refresh(),
 * which reads the whole state again and ends in fitHeight(). Clicks go the other way: to the trust
 * request, the login item, the quit action or the QR section. Whatever shows or hides a part must
 * call fitHeight() afterwards, because the panel has a fixed size that does not follow its content
 * by itself.
 */
#include "Quillon/StatusDot/StatusPanel.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "Quillon/RelayModel/QrImage.h"
#include "Quillon/SharedWidgets/DotMark.h"
#include "Quillon/SharedWidgets/PanelStyle.h"
#include "Quillon/SharedWidgets/Pill.h"
#include "Quillon/SharedWidgets/QrView.h"
#include "TesselCore/relay/Pairing.h"

namespace quillon {
namespace {

// The parent owns the label, so callers only place it in a layout.
QLabel* makeLabel(const QString& text, double size, QFont::Weight weight, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  // Names and texts from outside are shown as they are, never as markup.
  label->setTextFormat(Qt::PlainText);
  label->setFont(PanelStyle::font(size, weight));
  return label;
}

// A plain QFrame line is drawn in the palette's foreground colour, which is why the separator's
// colour is set as a text colour.
QFrame* makeDivider(QWidget* parent) {
  auto* divider = new QFrame(parent);
  divider->setFrameShape(QFrame::HLine);
  divider->setFrameShadow(QFrame::Plain);
  divider->setLineWidth(1);
  divider->setFixedHeight(1);
  PanelStyle::setTextColor(*divider, PanelStyle::separator(divider->palette()));
  return divider;
}

} // namespace

QString statusLine(bool trusted, int connected, bool ready) {
  if (!trusted) {
    return QStringLiteral("アクセシビリティの許可が要ります");
  }
  // Readiness does not matter without a phone: trusted, 0 phones and ready still gives this line.
  if (connected == 0) {
    return QStringLiteral("iPhone はつながっていません");
  }
  if (ready) {
    return QStringLiteral("入力待ち。話すとここに入ります");
  }
  return QStringLiteral("文字を入れる所をクリックしてください");
}

// The answer is read with isTrusted() after the request, so a refusal stores false and the trust
// button stays. The model has the new value before the watcher checks.
void requestTrust(RelayModel& relay, AccessibilityTrust& trust) {
  trust.requestTrust();
  relay.setTrusted(trust.isTrusted());
  relay.watcher().check();
}

// The parts are added from top to bottom as they appear. refresh() uses the mark, the status line
// and the trust row without null checks, so it can run only after all of them are built.
StatusPanel::StatusPanel(RelayModel& relay, PanelServices services, QWidget* parent)
    : QWidget(parent), relay_(relay), services_(std::move(services)) {
  setAutoFillBackground(true);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(makeHeader());

  // The button sits in a row of its own so that hiding the row takes its padding away too. The row
  // has no top margin because the header already ends with one.
  trustRow_ = new QWidget(this);
  auto* trustLayout = new QVBoxLayout(trustRow_);
  trustLayout->setContentsMargins(padding, 0, padding, padding);
  auto* trustButton = new Pill(QStringLiteral("システム設定を開く"), true, trustRow_);
  trustButton->setObjectName(QStringLiteral("trustButton"));
  connect(trustButton, &QAbstractButton::clicked, this, &StatusPanel::requestTrust);
  trustLayout->addWidget(trustButton);
  column->addWidget(trustRow_);

  column->addWidget(makeDivider(this));
  column->addWidget(makeQrSection());
  column->addWidget(makeDivider(this));
  column->addWidget(makeBottomRow());

  // One slot serves all three signals and reads everything again, so the order in which they
  // arrive does not matter.
  connect(&relay_, &RelayModel::trustedChanged, this, &StatusPanel::refresh);
  connect(&relay_, &RelayModel::connectedChanged, this, &StatusPanel::refresh);
  connect(&relay_, &RelayModel::readyChanged, this, &StatusPanel::refresh);
  // Fills in the status line, which is created empty, and sets the first size.
  refresh();
}

QWidget* StatusPanel::makeHeader() {
  auto* header = new QWidget(this);
  auto* row = new QHBoxLayout(header);
  // The mark's widget has a margin around its circle; the circle itself keeps the padding and
  // the spacing, so the texts get the full width beside it.
  row->setContentsMargins(padding - DotMark::margin, padding, padding, padding);
  row->setSpacing(headerSpacing - DotMark::margin);
  // The mark starts with the present state, so the refresh() that ends the constructor passes it
  // the same value.
  mark_ = new DotMark(relay_.connected() > 0, markSize, header);
  row->addWidget(mark_, 0, Qt::AlignVCenter);

  auto* texts = new QVBoxLayout;
  texts->setSpacing(nameSpacing);
  // The name is read here and not in refresh(), so a panel keeps the name it was built with.
  auto* name =
      makeLabel(QString::fromStdString(relay_.peerName()), nameFontSize, QFont::DemiBold, header);
  name->setObjectName(QStringLiteral("peerName"));
  // Wrapped text makes the needed height depend on the width, which fitHeight() takes into
  // account.
  name->setWordWrap(true);
  texts->addWidget(name);
  statusLine_ = makeLabel({}, statusFontSize, QFont::Normal, header);
  statusLine_->setObjectName(QStringLiteral("statusLine"));
  statusLine_->setWordWrap(true);
  PanelStyle::setTextColor(*statusLine_, PanelStyle::secondary(statusLine_->palette()));
  texts->addWidget(statusLine_);
  row->addLayout(texts, 1);
  return header;
}

// Builds the toggle and the collapsible content below it. The starting arrow and the hidden
// content match showsQR_, which starts false; setShowsQR() changes all three together.
QWidget* StatusPanel::makeQrSection() {
  auto* section = new QWidget(this);
  auto* column = new QVBoxLayout(section);
  column->setContentsMargins(padding, padding, padding, padding);
  column->setSpacing(0);

  qrToggle_ = new QToolButton(section);
  qrToggle_->setObjectName(QStringLiteral("qrToggle"));
  qrToggle_->setText(QStringLiteral("iPhone とつなぐ"));
  qrToggle_->setFont(PanelStyle::font(sectionFontSize));
  qrToggle_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  qrToggle_->setArrowType(Qt::RightArrow);
  // A disclosure label, not a latched button: only the arrow tells the state.
  qrToggle_->setAutoRaise(true);
  // The button is not checkable, so the next state comes from showsQR_ and not from the button.
  connect(qrToggle_, &QToolButton::clicked, this, [this] { setShowsQR(!showsQR_); });
  column->addWidget(qrToggle_, 0, Qt::AlignLeft);

  qrContent_ = new QWidget(section);
  qrContent_->setObjectName(QStringLiteral("qrContent"));
  qrContent_->setVisible(false);
  auto* content = new QVBoxLayout(qrContent_);
  content->setContentsMargins(0, 0, 0, 0);
  content->setSpacing(0);
  // The key never changes while the app runs, so the code is made once. Without a URL or an
  // image the section stays empty under its label.
  const auto url = tessel::MacRelay::pairURL(relay_.peerName(), relay_.key());
  const QImage code = url ? qrImage(*url) : QImage();
  if (!code.isNull()) {
    // The gap belongs to the content, so it disappears when the section is collapsed and is not
    // added when there is no code.
    content->addSpacing(qrTopSpacing);
    auto* view = new QrView(code, qrSide, qrContent_);
    view->setObjectName(QStringLiteral("qrCode"));
    content->addWidget(view, 0, Qt::AlignHCenter);
    auto* caption = makeLabel(QStringLiteral("iPhone のカメラで読む"), captionFontSize,
                              QFont::Normal, qrContent_);
    caption->setObjectName(QStringLiteral("qrCaption"));
    caption->setAlignment(Qt::AlignHCenter);
    PanelStyle::setTextColor(*caption, PanelStyle::secondary(caption->palette()));
    content->addWidget(caption);
  }
  column->addWidget(qrContent_);
  return section;
}

// Builds the login checkbox and the quit button. Without a login item the box starts unticked.
QWidget* StatusPanel::makeBottomRow() {
  auto* bottom = new QWidget(this);
  auto* row = new QHBoxLayout(bottom);
  row->setContentsMargins(padding, rowVerticalPadding, padding, rowVerticalPadding);

  // The entry is read once, when the panel is built; the box then keeps the user's choice.
  login_ = services_.loginItem && services_.loginItem->isEnabled();
  loginBox_ = new QCheckBox(QStringLiteral("ログイン時に開く"), bottom);
  loginBox_->setObjectName(QStringLiteral("loginCheckbox"));
  loginBox_->setFont(PanelStyle::font(rowFontSize));
  // The tick is set before the signal is connected, so the starting value does not reach
  // setLogin() as if the user had chosen it.
  loginBox_->setChecked(login_);
  connect(loginBox_, &QCheckBox::toggled, this, &StatusPanel::setLogin);
  row->addWidget(loginBox_);
  row->addStretch(1);

  auto* quit = new QPushButton(QStringLiteral("終了"), bottom);
  quit->setObjectName(QStringLiteral("quitButton"));
  quit->setFlat(true);
  quit->setFont(PanelStyle::font(rowFontSize));
  PanelStyle::setTextColor(*quit, PanelStyle::secondary(quit->palette()));
  connect(quit, &QPushButton::clicked, this, [this] {
    // Calling an empty std::function throws, and the quit service may be left empty.
    if (services_.quit) {
      services_.quit();
    }
  });
  row->addWidget(quit);
  return bottom;
}

// Also runs from showEvent(), before the panel is on screen. The height comes last because the
// layout leaves hidden widgets out of its size.
void StatusPanel::setShowsQR(bool shows) {
  showsQR_ = shows;
  qrToggle_->setArrowType(shows ? Qt::DownArrow : Qt::RightArrow);
  qrContent_->setVisible(shows);
  fitHeight();
}

// Runs on each toggle of the box. The value is stored before the entry is written, so login()
// agrees with the box even when writing fails.
void StatusPanel::setLogin(bool login) {
  if (login == login_) {
    return;
  }
  login_ = login;
  // A failure is dropped: the box keeps the value the user chose.
  if (services_.loginItem) {
    static_cast<void>(services_.loginItem->set(login_));
  }
}

// The namespace is needed: inside the class the plain name finds this method, which takes no
// arguments.
void StatusPanel::requestTrust() {
  quillon::requestTrust(relay_, services_.trust);
}

// Opens the section but does not close it. Collapsing it without a phone therefore lasts until the
// next showing, while with a phone connected the user's choice stays. The size is settled before
// the base class handles the event.
void StatusPanel::showEvent(QShowEvent* event) {
  if (relay_.connected() == 0) {
    setShowsQR(true);
  }
  QWidget::showEvent(event);
}

// The trust row may appear or go and the status text may wrap differently, so the height is worked
// out after both.
void StatusPanel::refresh() {
  mark_->setFilled(relay_.connected() > 0);
  statusLine_->setText(statusLine(relay_.trusted(), relay_.connected(), relay_.ready()));
  trustRow_->setVisible(!relay_.trusted());
  fitHeight();
}

// activate() brings the layout up to date now; otherwise a change made just before would count
// only after the event loop has run. With wrapped labels the height is asked for at the 300-point
// width. The fixed size also keeps the user from resizing the panel.
void StatusPanel::fitHeight() {
  QLayout* column = layout();
  column->activate();
  const int height = column->hasHeightForWidth() ? column->totalHeightForWidth(panelWidth)
                                                 : column->totalSizeHint().height();
  setFixedSize(panelWidth, height);
}

} // namespace quillon
