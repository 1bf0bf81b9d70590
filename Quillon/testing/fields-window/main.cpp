// A window with the text fields the accessibility tests drive: a line edit "line", a
// multi-line editor "area" and a button "button". It takes commands on stdin, one a line, and
// answers each on stdout:
//   focus <field>                 gives the field the keyboard focus, as a click into it would,
//                                 also from another application's window -> "focused <field>"
//   set <field> <JSON string>     replaces the field's text                 -> "set <field>"
//   select <field> <start> <end>  selects a range (UTF-16 offsets)          -> "selected <field>"
//   caret <field> <offset>        moves the caret, clearing any selection   -> "caret <field>"
//   password line                 the line edit becomes a password field: it shows and reports
//                                 its characters as bullets, as a browser's does -> "password line"
//   maxlength line <length>       the line edit takes no more than this many UTF-16 units, and
//                                 cuts what an edit would put in beyond them -> "maxlength line"
//   complete line <JSON string>   the line edit completes inline, as a browser's address bar
//                                 does: once a typed character leaves its text a start of the
//                                 suggestion, the caret at its end, it puts in the rest of the
//                                 suggestion after the caret and selects it (an empty string
//                                 ends it)                                  -> "complete line"
//   dump                          {"line":…,"lineCaret":…,"lineReturns":…,"area":…,"areaCaret":…,
//                                  "focus":…}; lineReturns counts the Return keys the line edit saw
//   busy <ms>                     answers "busy", then holds up its event loop for that long, as
//                                 a busy application does: nothing on the bus is answered
//   slow <ms> [say]               from now on holds up its loop for that long after each change
//                                 of a field's text, so that an edit made through the
//                                 accessibility bus is answered late -> "slow"; with "say" it
//                                 prints "editing" as each held change begins
//   draw-late <delay ms> <ms>     from now on, <delay> after each change of a field's text, holds
//                                 up its loop for <ms> (0 ends it), as an editor that lays out and
//                                 draws a long paragraph at a later frame: the edit is answered at
//                                 once, and what the next caller asks waits -> "draw-late"
//   lag <ms> <period ms>          from now on holds up its loop for <ms> in each period (0 ends
//                                 it), as an application that stalls while it is typed into
//                                 -> "lag"
//   hold-calls <shortest ms> <longest ms>
//                                 from now on holds each call from accessibility tools for a time
//                                 drawn between the two before carrying it out, as an application
//                                 that answers every query late does ("hold-calls 0 0" ends it)
//                                 -> "hold-calls"
//   quit
// It prints "ready" once the window is shown, active, and the line edit has the focus.
//
// With --plain-accessibility the two text fields are shown to accessibility tools as editable
// text fields without the text interfaces, so their text can only be typed, never set. With
// --read-only-text the line edit shows its text and reports its insertions, as a browser's field
// does, but offers no editable text: it too can only be typed.
//
// With --late-password the line edit is a password field whose insertions through
// accessibility are answered at once and show 30 to 150 ms later.
//
// With --unheard-activation accessibility tools are never told that the window became active or
// inactive, as with an application whose window was active before its accessible objects
// existed: only the focus it takes says that it is in front. With --unheard-focus they are never
// told of focus changes either, as with an application that takes the focus before it has
// heard that anyone listens: only asking finds where the focus is.

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QDBusVirtualObject>
#include <QEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <optional>
#include <random>
#include <thread>
#include <unistd.h>

// Xlib's macros (None, Status, …) after every Qt header.
#include <X11/Xlib.h>

namespace {

// How often the window looks whether it has become active after being shown.
constexpr int readyPollMs = 20;

void answer(const QString& line) {
  std::fputs(line.toUtf8().constData(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// A text field as accessibility tools see it with --plain-accessibility: the role and the
// editable, focused states of a text field, but no text to read or edit.
class PlainTextFieldAccessible final : public QAccessibleWidget {
public:
  explicit PlainTextFieldAccessible(QWidget* widget)
      : QAccessibleWidget(widget, QAccessible::EditableText) {}

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    state.focusable = true;
    state.focused = widget()->hasFocus();
    return state;
  }
};

// The line edit as --read-only-text shows it: the text interface (its text, caret and
// selection, and the insertions the line edit reports), no editable text interface.
class ReadOnlyTextAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
  explicit ReadOnlyTextAccessible(QLineEdit* line)
      : QAccessibleWidget(line, QAccessible::EditableText), line_(line) {}

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    state.focusable = true;
    state.focused = line_->hasFocus();
    state.passwordEdit = line_->echoMode() == QLineEdit::Password;
    return state;
  }
  QString text(QAccessible::Text kind) const override {
    return kind == QAccessible::Value ? line_->displayText() : QAccessibleWidget::text(kind);
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) {
      return static_cast<QAccessibleTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
  }

  void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = 0;
    if (selectionIndex == 0 && line_->hasSelectedText()) {
      *startOffset = line_->selectionStart();
      *endOffset = line_->selectionEnd();
    }
  }
  int selectionCount() const override { return line_->hasSelectedText() ? 1 : 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return line_->cursorPosition(); }
  void setCursorPosition(int) override {}
  QString text(int startOffset, int endOffset) const override {
    return line_->displayText().mid(startOffset, endOffset - startOffset);
  }
  int characterCount() const override { return static_cast<int>(line_->text().size()); }
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int offset, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = offset;
    return {};
  }

protected:
  QLineEdit* line_;
};

// The line edit as --late-password shows it: a password field whose edits through accessibility
// are answered at once, and whose insertions show only a while later, as in an application that
// applies them on a later turn of its loop.
class LatePasswordAccessible final : public ReadOnlyTextAccessible,
                                     public QAccessibleEditableTextInterface {
public:
  // The delays after which insertions show, taken in turn.
  static constexpr std::array<int, 3> insertionDelaysMs = {30, 90, 150};

  explicit LatePasswordAccessible(QLineEdit* line) : ReadOnlyTextAccessible(line) {}

  QAccessible::State state() const override {
    QAccessible::State state = ReadOnlyTextAccessible::state();
    state.passwordEdit = true;
    return state;
  }
  QString text(QAccessible::Text kind) const override {
    return kind == QAccessible::Value ? line_->displayText() : ReadOnlyTextAccessible::text(kind);
  }
  QString text(int startOffset, int endOffset) const override {
    return line_->displayText().mid(startOffset, endOffset - startOffset);
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::EditableTextInterface) {
      return static_cast<QAccessibleEditableTextInterface*>(this);
    }
    return ReadOnlyTextAccessible::interface_cast(type);
  }
  void setCursorPosition(int position) override { line_->setCursorPosition(position); }

  void deleteText(int startOffset, int endOffset) override {
    line_->setText(line_->text().remove(startOffset, endOffset - startOffset));
    line_->setCursorPosition(startOffset);
  }
  void insertText(int offset, const QString& text) override {
    const int delay = insertionDelaysMs.at(insertions_++ % insertionDelaysMs.size());
    QTimer::singleShot(delay, line_, [line = line_, offset, text] {
      line->setText(line->text().insert(offset, text));
      line->setCursorPosition(offset + static_cast<int>(text.size()));
    });
  }
  void replaceText(int startOffset, int endOffset, const QString& text) override {
    deleteText(startOffset, endOffset);
    insertText(startOffset, text);
  }

private:
  std::size_t insertions_ = 0;
};

QAccessibleInterface* latePassword(const QString& className, QObject* object) {
  if (className == QLatin1String("QLineEdit")) {
    return new LatePasswordAccessible(static_cast<QLineEdit*>(object));
  }
  return nullptr;
}

QAccessibleInterface* readOnlyText(const QString& className, QObject* object) {
  if (className == QLatin1String("QLineEdit")) {
    return new ReadOnlyTextAccessible(static_cast<QLineEdit*>(object));
  }
  return nullptr;
}

QAccessibleInterface* plainTextFields(const QString& className, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (widget != nullptr &&
      (className == QLatin1String("QLineEdit") || className == QLatin1String("QPlainTextEdit"))) {
    return new PlainTextFieldAccessible(widget);
  }
  return nullptr;
}

// Whether accessibility tools hear of focus changes (--unheard-focus).
bool focusHeard = true;

// A password field's character as a browser reports it.
constexpr char16_t passwordBullet = u'\u2022';

// Passes the accessibility updates on, but those of the focus where they go unheard; a password
// field's insertions are reported as the bullets it shows.
void filteredUpdate(QAccessibleEvent* event) {
  if (!focusHeard &&
      (event->type() == QAccessible::Focus || event->type() == QAccessible::StateChanged)) {
    return;
  }
  std::optional<QAccessibleTextInsertEvent> bullets;
  auto* line = qobject_cast<QLineEdit*>(event->object());
  if (event->type() == QAccessible::TextInserted && line != nullptr &&
      line->echoMode() == QLineEdit::Password) {
    const auto* insertion = static_cast<QAccessibleTextInsertEvent*>(event);
    bullets.emplace(line, insertion->changePosition(),
                    QString(insertion->textInserted().size(), QChar(passwordBullet)));
  }
  // Without a handler, Qt hands the update to the accessibility bridge.
  QAccessible::installUpdateHandler(nullptr);
  QAccessible::updateAccessibility(bullets ? &*bullets : event);
  QAccessible::installUpdateHandler(filteredUpdate);
}

class FieldsApplication final : public QApplication {
public:
  FieldsApplication(int& argc, char** argv) : QApplication(argc, argv) {}

  bool notify(QObject* receiver, QEvent* event) override {
    // Accessibility bridges hear of activation from these events, before the window does.
    if (activationUnheard &&
        (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)) {
      return true;
    }
    // Qt's accessibility bridge carries out each call from the bus on this thread, as an event
    // to the bridge's object.
    if (callHold.max() > 0 && event->type() == QEvent::MetaCall &&
        qobject_cast<QDBusVirtualObject*>(receiver) != nullptr) {
      std::this_thread::sleep_for(std::chrono::milliseconds(callHold(random)));
    }
    return QApplication::notify(receiver, event);
  }

  bool activationUnheard = false;
  std::uniform_int_distribution<int> callHold{0, 0};
  std::mt19937 random{std::random_device()()};
};

class FieldsWindow final : public QWidget {
public:
  FieldsWindow() {
    setWindowTitle(QStringLiteral("Quillon fields"));
    line_.setAccessibleName(QStringLiteral("line"));
    area_.setAccessibleName(QStringLiteral("area"));
    button_.setAccessibleName(QStringLiteral("button"));
    button_.setText(QStringLiteral("Button"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(&line_);
    layout->addWidget(&area_);
    layout->addWidget(&button_);
    connect(&line_, &QLineEdit::returnPressed, this, [this] { ++lineReturns_; });
    connect(&line_, &QLineEdit::textChanged, this, [this] { holdUpEdit(); });
    connect(&line_, &QLineEdit::textEdited, this, [this](const QString& text) { complete(text); });
    connect(&area_, &QPlainTextEdit::textChanged, this, [this] { holdUpEdit(); });
    connect(&lag_, &QTimer::timeout, this, [this] { holdUp(lagFor_); });
  }

  void run(const QString& command) {
    const QStringList words = command.split(QLatin1Char(' '));
    const QString verb = words.value(0);
    if (verb == QLatin1String("dump")) {
      dump();
    } else if (verb == QLatin1String("busy")) {
      answer(QStringLiteral("busy"));
      holdUp(std::chrono::milliseconds(words.value(1).toInt()));
    } else if (verb == QLatin1String("slow")) {
      editDelay_ = std::chrono::milliseconds(words.value(1).toInt());
      sayEdits_ = words.value(2) == QLatin1String("say");
      answer(QStringLiteral("slow"));
    } else if (verb == QLatin1String("draw-late")) {
      drawAfter_ = std::chrono::milliseconds(words.value(1).toInt());
      drawFor_ = std::chrono::milliseconds(words.value(2).toInt());
      answer(QStringLiteral("draw-late"));
    } else if (verb == QLatin1String("lag")) {
      lagFor_ = std::chrono::milliseconds(words.value(1).toInt());
      lag_.setInterval(words.value(2).toInt());
      if (lagFor_.count() > 0 && lag_.interval() > 0) {
        lag_.start();
      } else {
        lag_.stop();
      }
      answer(QStringLiteral("lag"));
    } else if (verb == QLatin1String("hold-calls")) {
      const int shortest = std::max(words.value(1).toInt(), 0);
      static_cast<FieldsApplication*>(qApp)->callHold =
          std::uniform_int_distribution<int>(shortest, std::max(words.value(2).toInt(), shortest));
      answer(QStringLiteral("hold-calls"));
    } else if (verb == QLatin1String("quit")) {
      QApplication::quit();
    } else if (QWidget* field = widget(words.value(1))) {
      edit(verb, words, field, command);
    } else {
      answer(QStringLiteral("error ") + command);
    }
  }

  // The line edit shows its characters as a password field's.
  void hideLineText() { line_.setEchoMode(QLineEdit::Password); }

  // Announces readiness once the window has the focus: tests start only then.
  void announceWhenActive() {
    if (isActiveWindow() && line_.hasFocus()) {
      answer(QStringLiteral("ready"));
      return;
    }
    activateWindow();
    line_.setFocus();
    QTimer::singleShot(readyPollMs, this, [this] { announceWhenActive(); });
  }

private:
  // Blocks the event loop, as an application busy with something else does.
  static void holdUp(std::chrono::milliseconds delay) {
    if (delay.count() > 0) {
      std::this_thread::sleep_for(delay);
    }
  }

  // A field's text changed: as slow as "slow" and "draw-late" asked.
  void holdUpEdit() {
    if (sayEdits_ && editDelay_.count() > 0) {
      answer(QStringLiteral("editing"));
    }
    holdUp(editDelay_);
    if (drawFor_.count() > 0) {
      QTimer::singleShot(drawAfter_, this, [this] { holdUp(drawFor_); });
    }
  }

  // Qt asks the X server for the focus with the time of the last event it saw, which the server
  // ignores once another application has taken the focus since; a click into the window would
  // bring a fresh time. The current time stands in for it.
  void takeX11Focus() {
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
      XSetInputFocus(x11->display(), static_cast<Window>(winId()), RevertToParent, CurrentTime);
      XFlush(x11->display());
    }
  }

  QWidget* widget(const QString& name) {
    if (name == QLatin1String("line")) {
      return &line_;
    }
    if (name == QLatin1String("area")) {
      return &area_;
    }
    if (name == QLatin1String("button")) {
      return &button_;
    }
    return nullptr;
  }

  void edit(const QString& verb, const QStringList& words, QWidget* field, const QString& command) {
    const QString& name = words[1];
    if (verb == QLatin1String("focus")) {
      activateWindow();
      takeX11Focus();
      field->setFocus();
      answer(QStringLiteral("focused ") + name);
    } else if (verb == QLatin1String("set")) {
      const qsizetype textStart = command.indexOf(QLatin1Char(' '), verb.size() + 1) + 1;
      const QString text =
          QJsonDocument::fromJson("[" + command.mid(textStart).toUtf8() + "]")[0].toString();
      if (field == &line_) {
        line_.setText(text);
      } else {
        area_.setPlainText(text);
      }
      answer(QStringLiteral("set ") + name);
    } else if (verb == QLatin1String("select") || verb == QLatin1String("caret")) {
      const int start = words.value(2).toInt();
      const int end = verb == QLatin1String("select") ? words.value(3).toInt() : start;
      if (field == &line_) {
        line_.setSelection(start, end - start);
      } else {
        QTextCursor cursor = area_.textCursor();
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        area_.setTextCursor(cursor);
      }
      answer((verb == QLatin1String("select") ? QStringLiteral("selected ")
                                              : QStringLiteral("caret ")) +
             name);
    } else if (verb == QLatin1String("complete") && field == &line_) {
      const qsizetype textStart = command.indexOf(QLatin1Char(' '), verb.size() + 1) + 1;
      suggestion_ =
          QJsonDocument::fromJson("[" + command.mid(textStart).toUtf8() + "]")[0].toString();
      answer(QStringLiteral("complete ") + name);
    } else if (verb == QLatin1String("password") && field == &line_) {
      hideLineText();
      QAccessible::installUpdateHandler(filteredUpdate);
      answer(QStringLiteral("password ") + name);
    } else if (verb == QLatin1String("maxlength") && field == &line_) {
      line_.setMaxLength(words.value(2).toInt());
      answer(QStringLiteral("maxlength ") + name);
    } else {
      answer(QStringLiteral("error ") + command);
    }
  }

  // Puts in and selects the rest of the suggestion after a typed text that is a start of it.
  void complete(const QString& typed) {
    if (completing_ || typed.isEmpty() || typed.size() >= suggestion_.size() ||
        !suggestion_.startsWith(typed) || line_.cursorPosition() != typed.size()) {
      return;
    }
    completing_ = true;
    const QString rest = suggestion_.mid(typed.size());
    line_.insert(rest);
    line_.setSelection(static_cast<int>(suggestion_.size()), -static_cast<int>(rest.size()));
    completing_ = false;
  }

  void dump() {
    QJsonObject fields;
    fields[QStringLiteral("line")] = line_.text();
    fields[QStringLiteral("lineCaret")] = line_.cursorPosition();
    fields[QStringLiteral("lineReturns")] = lineReturns_;
    fields[QStringLiteral("area")] = area_.toPlainText();
    fields[QStringLiteral("areaCaret")] = area_.textCursor().position();
    QString focus;
    if (line_.hasFocus()) {
      focus = QStringLiteral("line");
    } else if (area_.hasFocus()) {
      focus = QStringLiteral("area");
    } else if (button_.hasFocus()) {
      focus = QStringLiteral("button");
    }
    fields[QStringLiteral("focus")] = focus;
    answer(QString::fromUtf8(QJsonDocument(fields).toJson(QJsonDocument::Compact)));
  }

  QLineEdit line_;
  QPlainTextEdit area_;
  QPushButton button_;
  int lineReturns_ = 0;
  QString suggestion_;
  bool completing_ = false;
  std::chrono::milliseconds editDelay_{0};
  bool sayEdits_ = false;
  QTimer lag_;
  std::chrono::milliseconds lagFor_{0};
  // What "draw-late" asked.
  std::chrono::milliseconds drawAfter_{0};
  std::chrono::milliseconds drawFor_{0};
};

} // namespace

int main(int argc, char** argv) {
  qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
  FieldsApplication application(argc, argv);
  if (QCoreApplication::arguments().contains(QStringLiteral("--plain-accessibility"))) {
    QAccessible::installFactory(plainTextFields);
  }
  application.activationUnheard =
      QCoreApplication::arguments().contains(QStringLiteral("--unheard-activation"));
  if (QCoreApplication::arguments().contains(QStringLiteral("--read-only-text"))) {
    QAccessible::installFactory(readOnlyText);
  }
  const bool latePasswordField =
      QCoreApplication::arguments().contains(QStringLiteral("--late-password"));
  if (latePasswordField) {
    QAccessible::installFactory(latePassword);
  }
  if (QCoreApplication::arguments().contains(QStringLiteral("--unheard-focus"))) {
    focusHeard = false;
    QAccessible::installUpdateHandler(filteredUpdate);
  }
  QAccessible::setActive(true);

  FieldsWindow window;
  if (latePasswordField) {
    window.hideLineText();
  }
  window.show();
  window.announceWhenActive();

  QByteArray pending;
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, [&] {
    char chunk[4096];
    const ssize_t count = read(STDIN_FILENO, chunk, sizeof chunk);
    if (count <= 0) {
      QApplication::quit();
      return;
    }
    pending.append(chunk, count);
    qsizetype end = 0;
    while ((end = pending.indexOf('\n')) >= 0) {
      const QString command = QString::fromUtf8(pending.left(end));
      pending.remove(0, end + 1);
      window.run(command);
    }
  });
  return QApplication::exec();
}
