#include "Quillon/platform/linux/AtspiTextInsertion.h"

#include <QObject>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <map>
#include <tuple>

#include "Quillon/platform/linux/AtspiAccessibility.h"
#include "Quillon/platform/linux/AtspiGate.h"
#include "Quillon/platform/linux/AtspiPendingCall.h"
#include "Quillon/platform/linux/AtspiRoles.h"
#include "Quillon/platform/linux/AtspiSupport.h"
#include "Quillon/platform/linux/PlatformLog.h"
#include "TesselCore/base/Scalars.h"
#include "TesselCore/relay/MacRelay.h"

namespace quillon {
namespace {

using atspi::Element;
using atspi::Error;
using atspi::Ref;
using Clock = std::chrono::steady_clock;

// The whole text, as AT-SPI's end offset -1 asks for it.
constexpr int endOfText = -1;

// The latest an insertion ends once its first edit is sent: the edits' time, the field's
// settling, a last read, and a moment for the loop. Every step is bounded on its own, so this
// is reached only when one did not end as it should.
constexpr auto insertionDeadline = AtspiTextInsertion::editTimeout +
                                   AtspiTextInsertion::settleTime + atspi::callTimeout +
                                   std::chrono::milliseconds(200);
static_assert(insertionDeadline < Inserter::accessibilityDeadline);

// Why a text did not go in, as the log says it.
constexpr std::string_view noFocusedElement = "no focused element was found";
constexpr std::string_view notWellFormed = "the text is not well-formed UTF-8";
constexpr std::string_view noEditableText = "the focused element offers no editable text";
constexpr std::string_view noText = "the focused element offers no text to read";
constexpr std::string_view notEditable = "the focused element is not editable";
constexpr std::string_view noCaret = "the focused field tells neither caret nor selection";
constexpr std::string_view editRefused = "the application refused the edit";
constexpr std::string_view outOfTime = "deleting the selection took all the time there was";
constexpr std::string_view noChange = "the field did not change";

std::optional<std::string> valueOf(AtspiText* text) {
  Error error;
  gchar* value = atspi_text_get_text(text, 0, endOfText, error.out());
  if (error || value == nullptr) {
    g_free(value);
    return std::nullopt;
  }
  return atspi::takeString(value);
}

// What the field shows, each query through the gate; absent when its application did not
// answer.
std::optional<FieldSnapshot> snapshot(atspi::Gate& gate, const Element& element, AtspiText* text) {
  FieldSnapshot field;
  const auto value = gate.ask(element, [&] { return valueOf(text); });
  const auto count = gate.ask(element, [&] {
    Error error;
    const int answer = atspi_text_get_character_count(text, error.out());
    return error || answer < 0 ? std::nullopt : std::optional<int>(answer);
  });
  const auto caret = gate.ask(element, [&] {
    Error error;
    const int answer = atspi_text_get_caret_offset(text, error.out());
    return error || answer < 0 ? std::nullopt : std::optional<int>(answer);
  });
  const auto selections = gate.ask(element, [&] {
    Error error;
    const int answer = atspi_text_get_n_selections(text, error.out());
    return error ? 0 : answer;
  });
  const auto selection = gate.ask(element, [&]() -> std::optional<std::pair<int, int>> {
    if (selections.value_or(0) <= 0) {
      return std::nullopt;
    }
    Error error;
    AtspiRange* range = atspi_text_get_selection(text, 0, error.out());
    std::optional<std::pair<int, int>> selected;
    if (!error && range != nullptr && range->start_offset != range->end_offset) {
      selected = std::minmax(range->start_offset, range->end_offset);
    }
    g_free(range);
    return selected;
  });
  if (!value || !count || !caret || !selections || !selection) {
    return std::nullopt;
  }
  return FieldSnapshot{*value, *count, *caret, *selection};
}

// The value the field should hold after [start, end) (in `unit`) became `inserted`.
std::optional<std::string> expectedValue(const std::optional<std::string>& before,
                                         atspi::TextUnit unit, int start, int end,
                                         std::string_view inserted) {
  if (!before) {
    return std::nullopt;
  }
  const auto startByte = atspi::byteOffsetOf(unit, *before, static_cast<std::size_t>(start));
  const auto endByte = atspi::byteOffsetOf(unit, *before, static_cast<std::size_t>(end));
  if (!startByte || !endByte || *endByte < *startByte) {
    return std::nullopt;
  }
  std::string value = before->substr(0, *startByte);
  value += inserted;
  value += before->substr(*endByte);
  return value;
}

// The toolkit's name, a property of the application's root object only (Qt answers an empty name
// on any other element): one call, which libatspi would make a walk up the element's ancestors.
// Empty when the application does not say within `timeout`.
std::string askToolkit(const Element& element, std::chrono::milliseconds timeout) {
  auto call = atspi::applicationCall(element.get(), "org.freedesktop.DBus.Properties", "Get");
  const AtspiObject* object = ATSPI_OBJECT(element.get());
  if (!call || object->app->bus == nullptr) {
    return {};
  }
  const char* interface = "org.a11y.atspi.Application";
  const char* property = "ToolkitName";
  dbus_message_append_args(call.get(), DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING, &property,
                           DBUS_TYPE_INVALID);
  DBusError error;
  dbus_error_init(&error);
  const atspi::Message reply(
      dbus_connection_send_with_reply_and_block(object->app->bus, call.get(),
                                                static_cast<int>(timeout.count()), &error),
      &dbus_message_unref);
  dbus_error_free(&error);
  return atspi::variantStringIn(reply.get()).value_or("");
}

// The element's toolkit, asked once for each application that names it; absent when the
// application did not answer.
std::optional<std::string> toolkitOf(atspi::Gate& gate, const Element& element,
                                     std::map<std::string, std::string>& known) {
  const std::string application = atspi::applicationOf(element.get());
  if (const auto found = known.find(application); found != known.end()) {
    return found->second;
  }
  auto toolkit = gate.ask(element, [&] { return askToolkit(element, gate.allowance()); });
  if (toolkit && !toolkit->empty() && !application.empty()) {
    known.emplace(application, *toolkit);
  }
  return toolkit;
}

} // namespace

static_assert(AtspiTextInsertion::editTimeout ==
              std::chrono::duration<double>(tessel::MacRelay::ackTimeout));

bool insertionTookEffect(const FieldSnapshot& before, const FieldSnapshot& after,
                         const std::optional<std::string>& expectedValue) {
  if (before.value && after.value) {
    return (expectedValue && *after.value == *expectedValue) || *after.value != *before.value;
  }
  if (!before.characterCount || !after.characterCount) {
    return true;
  }
  return after.characterCount != before.characterCount || after.caret != before.caret ||
         after.selection != before.selection;
}

// One insertion: the field as it was, the edits to make, and the call whose answer is awaited.
// Each edit is sent once the one before it is answered.
struct AtspiTextInsertion::Edit {
  explicit Edit(atspi::Gate& gate) : gate(gate) {}

  atspi::Gate& gate;
  Element element;
  Ref<AtspiText> text;
  FieldSnapshot before;
  std::optional<std::string> expected;
  int start = 0;
  int end = 0;
  std::string utf8;
  int insertLength = 0;
  int caretAfter = 0;
  Clock::time_point deadline;
  Clock::time_point settledBy;
  // Why the text did not go in, should it not.
  std::string_view whyNot = noChange;
  Inserter::AccessibilityDone done;
  std::unique_ptr<atspi::PendingCall> call;
  // The context of the pauses between reads of the field.
  QObject context;

  void deleteSelection() {
    auto call = atspi::methodCall(element.get(), atspi::editableTextInterface, "DeleteText");
    if (call) {
      const dbus_int32_t from = start;
      const dbus_int32_t to = end;
      dbus_message_append_args(call.get(), DBUS_TYPE_INT32, &from, DBUS_TYPE_INT32, &to,
                               DBUS_TYPE_INVALID);
    }
    sendEdit(std::move(call), &Edit::insert);
  }

  // A refused insertion leaves the selection it replaced deleted and the caret where it was,
  // which is where typing puts the text. So does one that is not sent because the deletion took
  // all the time there was.
  void insert() {
    if (Clock::now() >= deadline) {
      whyNot = outOfTime;
      done(Outcome::notInserted);
      return;
    }
    auto call = atspi::methodCall(element.get(), atspi::editableTextInterface, "InsertText");
    if (call) {
      const dbus_int32_t position = start;
      const char* inserted = utf8.c_str();
      const dbus_int32_t length = insertLength;
      dbus_message_append_args(call.get(), DBUS_TYPE_INT32, &position, DBUS_TYPE_STRING, &inserted,
                               DBUS_TYPE_INT32, &length, DBUS_TYPE_INVALID);
    }
    sendEdit(std::move(call), &Edit::placeCaret);
  }

  // Qt's line edits leave the caret at the end of the whole text; it goes after the insertion,
  // as typing would leave it. Only that the call was answered matters.
  void placeCaret() {
    if (Clock::now() >= deadline) {
      judge();
      return;
    }
    auto call = atspi::methodCall(element.get(), atspi::textInterface, "SetCaretOffset");
    if (call) {
      const dbus_int32_t offset = caretAfter;
      dbus_message_append_args(call.get(), DBUS_TYPE_INT32, &offset, DBUS_TYPE_INVALID);
    }
    send(std::move(call), deadline, [this](DBusMessage*) { judge(); });
  }

  // The edits are answered: the insertion counts when the field changed as it should. A toolkit
  // may answer an edit before the field shows it, so a field that still reads as before is read
  // again for a while before the text counts as not inserted (and is typed).
  void judge() {
    if (!before.value) {
      const auto after = snapshot(gate, element, text.get());
      if (!after) {
        done(Outcome::unanswered);
        return;
      }
      done(insertionTookEffect(before, *after, expected) ? Outcome::inserted
                                                         : Outcome::notInserted);
      return;
    }
    settledBy = Clock::now() + settleTime;
    readBack();
  }

  void readBack() {
    auto call = atspi::methodCall(element.get(), atspi::textInterface, "GetText");
    if (call) {
      const dbus_int32_t from = 0;
      const dbus_int32_t to = endOfText;
      dbus_message_append_args(call.get(), DBUS_TYPE_INT32, &from, DBUS_TYPE_INT32, &to,
                               DBUS_TYPE_INVALID);
    }
    send(std::move(call), Clock::now() + atspi::callTimeout, [this](DBusMessage* reply) {
      const std::optional<std::string> value = atspi::stringIn(reply);
      if (value && ((expected && *value == *expected) || *value != *before.value)) {
        done(Outcome::inserted);
      } else if (value && Clock::now() < settledBy) {
        QTimer::singleShot(settleInterval, &context, [this] { readBack(); });
      } else {
        done(Outcome::notInserted);
      }
    });
  }

  // Sends an edit: one the toolkit carried out goes on to `next`, a refused one ends the
  // insertion with the field unchanged by it.
  void sendEdit(atspi::Message edit, void (Edit::*next)()) {
    send(std::move(edit), deadline, [this, next](DBusMessage* reply) {
      if (atspi::booleanIn(reply).value_or(false)) {
        (this->*next)();
      } else {
        whyNot = editRefused;
        done(Outcome::notInserted);
      }
    });
  }

  // Sends the call to the field and hands its answer to `next`. A call not answered by `by`
  // leaves the outcome unknown, and the application is set aside until it answers.
  void send(atspi::Message message, Clock::time_point by, std::function<void(DBusMessage*)> next) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(by - Clock::now());
    call = std::make_unique<atspi::PendingCall>(element.get(), std::move(message),
                                                std::max(left, std::chrono::milliseconds(1)),
                                                [this, next = std::move(next)](DBusMessage* reply) {
                                                  if (reply == nullptr) {
                                                    gate.setAside(element);
                                                    done(Outcome::unanswered);
                                                    return;
                                                  }
                                                  next(reply);
                                                });
  }
};

AtspiTextInsertion::AtspiTextInsertion(AtspiAccessibility& accessibility)
    : accessibility_(accessibility) {}

AtspiTextInsertion::~AtspiTextInsertion() = default;

void AtspiTextInsertion::insertViaAccessibility(std::string_view requested,
                                                Inserter::AccessibilityDone reply) {
  auto done = [this, reply = std::move(reply)](Outcome outcome) {
    logOutcome(outcome);
    reply(outcome);
  };
  if (edit_) {
    done(Outcome::unanswered);
    return;
  }
  // libatspi hands the text over as a C string, which a NUL would end early: NULs are dropped,
  // as typing drops them, so that the length given matches the bytes handed over. D-Bus takes
  // only well-formed UTF-8.
  std::string utf8(requested);
  std::erase(utf8, '\0');
  atspi::Gate& gate = accessibility_.gate();
  const Element element = accessibility_.focusedAtspiElement();
  if (!element || !tessel::isWellFormedUtf8(utf8)) {
    whyNot_ = !element ? noFocusedElement : notWellFormed;
    done(Outcome::notInserted);
    return;
  }
  // Some toolkits (Qt among them) carry out edits on read-only fields: only fields that say they
  // are editable take text.
  const auto editable = gate.ask(element, [&] {
    return Ref<AtspiEditableText>::adopt(atspi_accessible_get_editable_text_iface(element.get()));
  });
  const auto text = gate.ask(element, [&] {
    return Ref<AtspiText>::adopt(atspi_accessible_get_text_iface(element.get()));
  });
  const auto editableState = gate.ask(element, [&] {
    const auto states = Ref<AtspiStateSet>::adopt(atspi_accessible_get_state_set(element.get()));
    return states && atspi_state_set_contains(states.get(), ATSPI_STATE_EDITABLE);
  });
  const auto toolkit = toolkitOf(gate, element, toolkits_);
  if (!editable || !text || !editableState || !toolkit) {
    done(Outcome::unanswered);
    return;
  }
  if (!*editable || !*text || !*editableState) {
    whyNot_ = !*editable ? noEditableText : !*text ? noText : notEditable;
    done(Outcome::notInserted);
    return;
  }
  const auto before = snapshot(gate, element, text->get());
  if (!before) {
    done(Outcome::unanswered);
    return;
  }
  int start = 0;
  int end = 0;
  if (before->selection) {
    std::tie(start, end) = *before->selection;
  } else if (before->caret) {
    start = end = *before->caret;
  } else {
    whyNot_ = noCaret;
    done(Outcome::notInserted);
    return;
  }

  const atspi::ToolkitUnits units = atspi::toolkitUnits(*toolkit);
  edit_ = std::make_unique<Edit>(gate);
  edit_->element = element;
  edit_->text = *text;
  edit_->before = *before;
  edit_->expected = expectedValue(before->value, units.offsets, start, end, utf8);
  edit_->start = start;
  edit_->end = end;
  edit_->utf8 = utf8;
  edit_->insertLength = static_cast<int>(atspi::lengthIn(units.insertLength, utf8));
  edit_->caretAfter = start + static_cast<int>(atspi::lengthIn(units.offsets, utf8));
  edit_->deadline = Clock::now() + editTimeout;
  edit_->done = [this, done = std::move(done)](Outcome outcome) mutable {
    // The insertion is over before the caller hears of it, so that the caller may offer the next
    // text from `done`. Resetting destroys this very call-back: nothing of it is used after.
    auto callback = std::move(done);
    whyNot_ = edit_->whyNot;
    edit_.reset();
    callback(outcome);
  };
  QTimer::singleShot(insertionDeadline, Qt::PreciseTimer, &edit_->context, [this] {
    edit_->gate.setAside(edit_->element);
    edit_->done(Outcome::unanswered);
  });
  if (end > start) {
    edit_->deleteSelection();
  } else {
    edit_->insert();
  }
}

void AtspiTextInsertion::logOutcome(Outcome outcome) {
  if (outcome == Outcome::inserted && !loggedWhyNot_.empty()) {
    qCInfo(platformLog, "Texts go in through accessibility again");
    loggedWhyNot_ = {};
  } else if (outcome == Outcome::notInserted && whyNot_ != loggedWhyNot_) {
    qCInfo(platformLog, "A text did not go in through accessibility and is left to typing: %.*s",
           static_cast<int>(whyNot_.size()), whyNot_.data());
    loggedWhyNot_ = whyNot_;
  }
}

std::optional<FieldWatch> AtspiTextInsertion::watchTyping(std::string_view typedText) {
  atspi::Gate& gate = accessibility_.gate();
  const Element element = accessibility_.focusedAtspiElement();
  if (!element) {
    return std::nullopt;
  }
  // A password field shows something other than what was typed.
  const auto password = gate.ask(element, [&] {
    Error error;
    return atspi_accessible_get_role(element.get(), error.out()) == ATSPI_ROLE_PASSWORD_TEXT ||
           static_cast<bool>(error);
  });
  if (!password || *password) {
    return std::nullopt;
  }
  const auto text = gate.ask(element, [&] {
    return Ref<AtspiText>::adopt(atspi_accessible_get_text_iface(element.get()));
  });
  if (!text || !*text) {
    return std::nullopt;
  }
  const auto before = snapshot(gate, element, text->get());
  const auto toolkit = toolkitOf(gate, element, toolkits_);
  if (!before || !toolkit) {
    return std::nullopt;
  }
  std::pair<int, int> replaced;
  if (before->selection) {
    replaced = *before->selection;
  } else if (before->caret) {
    replaced = {*before->caret, *before->caret};
  } else {
    return std::nullopt;
  }
  const atspi::ToolkitUnits units = atspi::toolkitUnits(*toolkit);
  auto expected =
      expectedValue(before->value, units.offsets, replaced.first, replaced.second, typedText);
  if (!expected) {
    return std::nullopt;
  }
  return FieldWatch{
      [&gate, element, text = *text] {
        return gate.ask(element, [&] { return valueOf(text.get()); }).value_or(std::nullopt);
      },
      std::move(*expected)};
}

std::optional<int> AtspiTextInsertion::characterCount() {
  const Element element = accessibility_.focusedAtspiElement();
  if (!element) {
    return std::nullopt;
  }
  atspi::Gate& gate = accessibility_.gate();
  const auto text = gate.ask(element, [&] {
    return Ref<AtspiText>::adopt(atspi_accessible_get_text_iface(element.get()));
  });
  if (!text || !*text) {
    return std::nullopt;
  }
  return gate
      .ask(element,
           [&]() -> std::optional<int> {
             Error error;
             const int count = atspi_text_get_character_count(text->get(), error.out());
             return error || count < 0 ? std::nullopt : std::optional<int>(count);
           })
      .value_or(std::nullopt);
}

} // namespace quillon
