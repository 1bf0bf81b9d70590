#include "Quillon/platform/linux/AtspiTextInsertion.h"

#include <QObject>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>

#include "Quillon/platform/linux/AtspiAccessibility.h"
#include "Quillon/platform/linux/AtspiFieldSnapshot.h"
#include "Quillon/platform/linux/AtspiGate.h"
#include "Quillon/platform/linux/AtspiPendingCall.h"
#include "Quillon/platform/linux/AtspiRoles.h"
#include "Quillon/platform/linux/AtspiSupport.h"
#include "Quillon/platform/linux/DesktopInserter.h"
#include "Quillon/platform/linux/PlatformLog.h"
#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/Scalars.h"
#include "TesselCore/relay/MacRelay.h"

namespace quillon {
namespace {

using atspi::characterCountOf;
using atspi::Element;
using atspi::Error;
using atspi::Ref;
using Clock = std::chrono::steady_clock;

// The latest an insertion ends once its first edit is sent: the edits' time (which the wait for
// the application's loop shares), the field's settling, a last read (its length, then the
// stretch around the edit), and a moment for the loop. Every step is bounded on its own, so this
// is reached only when one did not end as it should.
constexpr auto insertionDeadline = AtspiTextInsertion::editTimeout +
                                   AtspiTextInsertion::settleTime + 2 * atspi::callTimeout +
                                   std::chrono::milliseconds(200);
// The desktop's inserter may first wait for the field to handle a key pressed before the text.
static_assert(DesktopInserter::keyTimeout + insertionDeadline < Inserter::accessibilityDeadline);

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

// The field's text from `from` to `to`, in the toolkit's offsets; absent when it cannot be read.
std::optional<std::string> textBetween(AtspiText* text, int from, int to) {
  Error error;
  gchar* value = atspi_text_get_text(text, from, to, error.out());
  if (error || value == nullptr) {
    g_free(value);
    return std::nullopt;
  }
  return atspi::takeString(value);
}

// A call that reads one property of the element's text interface; null when the element has no
// application.
atspi::Message textPropertyCall(const Element& element, const char* property) {
  auto call = atspi::methodCall(element.get(), "org.freedesktop.DBus.Properties", "Get");
  if (call) {
    const char* interface = atspi::textInterface;
    dbus_message_append_args(call.get(), DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING, &property,
                             DBUS_TYPE_INVALID);
  }
  return call;
}

// What the field holds around the range, through the gate: absent when its application did not
// answer, empty when the text cannot be read there. The range's own text is read only when
// `replacedLimit` allows it.
std::optional<std::optional<EditSurroundings>>
surroundings(atspi::Gate& gate, const Element& element, AtspiText* text, int characterCount,
             std::pair<int, int> range, int replacedLimit) {
  EditSurroundings around;
  around.characterCount = characterCount;
  std::tie(around.start, around.end) = range;
  around.from = std::max(0, around.start - EditSurroundings::contextLength);
  around.to = std::min(characterCount, around.end + EditSurroundings::contextLength);
  if (around.start < 0 || around.end < around.start || around.to < around.end) {
    return std::optional<EditSurroundings>();
  }
  auto before = gate.ask(element, [&] { return textBetween(text, around.from, around.start); });
  auto after = gate.ask(element, [&] { return textBetween(text, around.end, around.to); });
  const bool readReplaced = around.end - around.start <= replacedLimit;
  auto replaced = gate.ask(element, [&] {
    return readReplaced ? textBetween(text, around.start, around.end) : std::nullopt;
  });
  if (!before || !after || !replaced) {
    return std::nullopt;
  }
  if (!*before || !*after || (readReplaced && !*replaced)) {
    return std::optional<EditSurroundings>();
  }
  around.before = std::move(**before);
  around.after = std::move(**after);
  around.replaced = std::move(*replaced);
  return std::optional<EditSurroundings>(std::move(around));
}

// Whether the element is a password field, whose text reads as other characters; absent when
// its application did not answer. An element whose role cannot be read counts as one.
std::optional<bool> isPassword(atspi::Gate& gate, const Element& element) {
  return gate.ask(element, [&] {
    Error error;
    return atspi_accessible_get_role(element.get(), error.out()) == ATSPI_ROLE_PASSWORD_TEXT ||
           static_cast<bool>(error);
  });
}

// Line breaks as one: a field may keep a text's line breaks in its own form.
std::string withPlainLineBreaks(std::string_view text) {
  static constexpr std::string_view lineSeparator = "\u2028";
  static constexpr std::string_view paragraphSeparator = "\u2029";
  std::string plain;
  plain.reserve(text.size());
  for (std::size_t index = 0; index < text.size(); ++index) {
    const std::string_view rest = text.substr(index);
    if (rest.starts_with("\r\n")) {
      ++index;
      plain += '\n';
    } else if (rest.front() == '\r') {
      plain += '\n';
    } else if (rest.starts_with(lineSeparator) || rest.starts_with(paragraphSeparator)) {
      index += lineSeparator.size() - 1;
      plain += '\n';
    } else {
      plain += rest.front();
    }
  }
  return plain;
}

// Whether the field shows the text as it was put in: the same, or the same but for its form of
// line breaks and of canonically equivalent characters.
bool showsText(std::string_view shown, std::string_view text) {
  return shown == text ||
         tessel::canonicallyEqual(withPlainLineBreaks(shown), withPlainLineBreaks(text));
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

// How many applications' toolkits are kept. Each process has a name of its own on the bus, so an
// app that runs for weeks meets ever new ones; those met lately are the ones texts go to.
constexpr std::size_t knownToolkitsLimit = 32;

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
    if (known.size() >= knownToolkitsLimit) {
      known.clear();
    }
    known.emplace(application, *toolkit);
  }
  return toolkit;
}

// Where the field's text stands: its text interface, its length, and the range that typing or an
// insertion replaces (the selection, else the caret). Absent when any of it cannot be read.
struct TextPlace {
  Ref<AtspiText> text;
  int characterCount = 0;
  std::pair<int, int> range;
};

std::optional<TextPlace> textPlaceOf(atspi::Gate& gate, const Element& element) {
  const auto text = gate.ask(element, [&] {
    return Ref<AtspiText>::adopt(atspi_accessible_get_text_iface(element.get()));
  });
  if (!text || !*text) {
    return std::nullopt;
  }
  const auto now = atspi::readFieldSnapshot(gate, element, text->get());
  if (!now || !now->characterCount) {
    return std::nullopt;
  }
  const auto range = replacedRange(*now);
  if (!range) {
    return std::nullopt;
  }
  return TextPlace{*text, *now->characterCount, *range};
}

// A field that hides its text is watched by its length: what it holds stands as this line.
std::string lengthShown(int characterCount) {
  return "(" + std::to_string(characterCount) + " characters)";
}

// A stretch that holds the typed text while the field's next character would go elsewhere than
// after it: the field has yet to handle some of the keys, and what stands in their place (a
// completion that the next keys would type over) only looks like them.
std::string shownWithPlace(std::string shown, int offset) {
  return std::move(shown) + " (the next character at " + std::to_string(offset) + ")";
}

// The watch of a field that shows something other than what was typed, as many characters of
// it (a password field): the text counts as typed where the field's length is what it gives.
std::optional<FieldWatch> watchLength(atspi::Gate& gate, const Element& element,
                                      const TextPlace& place, std::string_view typedText,
                                      std::map<std::string, std::string>& toolkits) {
  const auto toolkit = toolkitOf(gate, element, toolkits);
  if (!toolkit) {
    return std::nullopt;
  }
  const auto typedLength =
      static_cast<int>(atspi::lengthIn(atspi::toolkitUnits(*toolkit).offsets, typedText));
  const int expected =
      place.characterCount - (place.range.second - place.range.first) + typedLength;
  return FieldWatch{[&gate, element, text = place.text]() -> std::optional<std::string> {
                      const auto count =
                          gate.ask(element, [&] { return characterCountOf(text.get()); });
                      if (!count || !*count) {
                        return std::nullopt;
                      }
                      return lengthShown(**count);
                    },
                    {lengthShown(expected)}};
}

} // namespace

static_assert(AtspiTextInsertion::editTimeout ==
              std::chrono::duration<double>(tessel::MacRelay::ackTimeout));

int replacedReadLimit(int insertedLength) {
  return 2 * insertedLength + EditSurroundings::contextLength;
}

std::pair<int, int> stretchAfter(const EditSurroundings& around, int characterCount) {
  return {around.from, around.to + characterCount - around.characterCount};
}

std::pair<int, int> stretchBeforeCompletion(const EditSurroundings& around, int characterCount,
                                            std::optional<std::pair<int, int>> selection) {
  const std::pair<int, int> stretch = stretchAfter(around, characterCount);
  if (around.end != around.characterCount || !selection || selection->second != characterCount ||
      selection->first <= around.start || selection->first >= stretch.second) {
    return stretch;
  }
  return {stretch.first, selection->first};
}

std::vector<std::string> typedForms(const EditSurroundings& around, std::string_view typed) {
  std::vector<std::string> forms = {around.before + std::string(typed) + around.after};
  if (around.to != around.characterCount) {
    return forms;
  }
  // The text the stretch holds with an empty last line's line feed taken out.
  std::string after = around.after;
  const std::string shown = around.before + around.after;
  if (shown.ends_with("\n\n") && after.ends_with('\n')) {
    after.pop_back();
  }
  std::string text = around.before + std::string(typed) + after;
  if (text.ends_with('\n')) {
    text += '\n';
  }
  if (text != forms.front()) {
    forms.push_back(std::move(text));
  }
  return forms;
}

EditEffect editEffect(const EditSurroundings& around, std::string_view inserted, int characterCount,
                      std::string_view stretch) {
  // Whatever the field did, it did it between the stretch's two ends, or it changed more.
  if (stretch.size() < around.before.size() + around.after.size() ||
      !stretch.starts_with(around.before) || !stretch.ends_with(around.after)) {
    return EditEffect::otherwise;
  }
  const std::string_view range = stretch.substr(
      around.before.size(), stretch.size() - around.before.size() - around.after.size());
  if (showsText(range, inserted)) {
    return EditEffect::asExpected;
  }
  if (range.empty()) {
    return EditEffect::none;
  }
  // The range holds as many units as before: its old text, unless read otherwise.
  if (around.replaced ? range == *around.replaced : characterCount == around.characterCount) {
    return EditEffect::none;
  }
  return EditEffect::otherwise;
}

EditEffect editEffectByCount(const FieldSnapshot& before, const FieldSnapshot& after,
                             int expectedCount) {
  if (!before.characterCount || !after.characterCount) {
    return EditEffect::asExpected;
  }
  const bool moved = after.caret != before.caret || after.selection != before.selection;
  if (*after.characterCount == expectedCount &&
      (expectedCount != *before.characterCount || moved)) {
    return EditEffect::asExpected;
  }
  if (*after.characterCount == *before.characterCount) {
    return EditEffect::none;
  }
  return EditEffect::otherwise;
}

// One insertion: the field as it was, the edits to make, and the call whose answer is awaited.
// Each edit is sent once the one before it is answered.
struct AtspiTextInsertion::Edit {
  explicit Edit(atspi::Gate& gate) : gate(gate) {}

  atspi::Gate& gate;
  Element element;
  Ref<AtspiText> text;
  FieldSnapshot before;
  // The field around the range as it was; absent where its text cannot be read, and the edit
  // is then judged by the field's length.
  std::optional<EditSurroundings> around;
  int expectedCount = 0;
  int start = 0;
  int end = 0;
  std::string utf8;
  int insertLength = 0;
  int caretAfter = 0;
  Clock::time_point deadline;
  Clock::time_point settledBy;
  // When the wait for the application's loop ends at the latest.
  Clock::time_point quietBy;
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
  // as typing would leave it. A field whose caret is there already is left as it is: moving it
  // makes an editor scroll to it, which in a long paragraph lays the paragraph out again.
  void placeCaret() {
    if (Clock::now() >= deadline) {
      judge();
      return;
    }
    auto call = textPropertyCall(element, "CaretOffset");
    send(std::move(call), deadline, [this](DBusMessage* reply) {
      if (atspi::variantIntIn(reply) == caretAfter) {
        judge();
      } else {
        moveCaret();
      }
    });
  }

  // Only that the call was answered matters.
  void moveCaret() {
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
  // may answer an edit before the field shows it, so a field that does not show the text yet is
  // read again for a while before the text counts as not inserted (and is typed), or as partly
  // inserted.
  void judge() {
    settledBy = Clock::now() + settleTime;
    if (around) {
      readBack();
    } else {
      readCount();
    }
  }

  // A field whose text cannot be read is judged by its length, caret and selection, given the
  // same time to settle: one that shows the text late must not have it typed as well.
  void readCount() {
    const auto after = atspi::readFieldSnapshot(gate, element, text.get());
    if (!after) {
      done(Outcome::unanswered);
      return;
    }
    const EditEffect effect = editEffectByCount(before, *after, expectedCount);
    if (effect != EditEffect::asExpected && Clock::now() < settledBy) {
      QTimer::singleShot(settleInterval, &context, [this] { readCount(); });
      return;
    }
    finish(outcomeOf(effect));
  }

  // Reads the field's length, then the stretch around the edit, without waiting for either.
  void readBack() {
    auto call = textPropertyCall(element, "CharacterCount");
    send(std::move(call), Clock::now() + atspi::callTimeout, [this](DBusMessage* reply) {
      const std::optional<std::int32_t> count = atspi::variantIntIn(reply);
      if (!count) {
        // A field that could be read before the edits and not after is trusted, as one whose
        // length is unknown.
        finish(Outcome::inserted);
        return;
      }
      readStretch(*count);
    });
  }

  void readStretch(int count) {
    const auto [from, to] = stretchAfter(*around, count);
    if (to < from) {
      settle(EditEffect::otherwise);
      return;
    }
    auto call = atspi::methodCall(element.get(), atspi::textInterface, "GetText");
    if (call) {
      const dbus_int32_t first = from;
      const dbus_int32_t last = to;
      dbus_message_append_args(call.get(), DBUS_TYPE_INT32, &first, DBUS_TYPE_INT32, &last,
                               DBUS_TYPE_INVALID);
    }
    send(std::move(call), Clock::now() + atspi::callTimeout, [this, count](DBusMessage* reply) {
      const std::optional<std::string> stretch = atspi::stringIn(reply);
      if (!stretch) {
        finish(Outcome::inserted);
        return;
      }
      settle(editEffect(*around, utf8, count, *stretch));
    });
  }

  void settle(EditEffect effect) {
    if (effect != EditEffect::asExpected && Clock::now() < settledBy) {
      QTimer::singleShot(settleInterval, &context, [this] { readBack(); });
      return;
    }
    finish(outcomeOf(effect));
  }

  // The outcome is known. A field the edits changed ends the insertion once its application's
  // loop is free again, within the edits' time.
  void finish(Outcome outcome) {
    quietBy = std::min(Clock::now() + quietLimit, deadline);
    if (outcome == Outcome::notInserted || Clock::now() >= quietBy) {
      done(outcome);
      return;
    }
    checkQuiet(outcome, 0);
  }

  // One check of the application's loop, `prompt` checks in a row having come back promptly
  // before it. A check still unanswered at quietBy ends the wait as its time does: the outcome
  // stands, and the gate judges the application by the queries that follow.
  void checkQuiet(Outcome outcome, int prompt) {
    const auto sentAt = Clock::now();
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(quietBy - sentAt);
    call = std::make_unique<atspi::PendingCall>(
        element.get(), atspi::methodCall(element.get(), atspi::accessibleInterface, "GetState"),
        std::max(left, std::chrono::milliseconds(1)),
        [this, outcome, prompt, sentAt](DBusMessage* reply) {
          const auto now = Clock::now();
          const int inRow =
              reply != nullptr && now - sentAt <= atspi::Gate::quickAnswer ? prompt + 1 : 0;
          if (reply == nullptr || inRow == quietChecks || now >= quietBy) {
            done(outcome);
          } else if (inRow > 0) {
            QTimer::singleShot(quietInterval, &context,
                               [this, outcome, inRow] { checkQuiet(outcome, inRow); });
          } else {
            checkQuiet(outcome, 0);
          }
        });
  }

  static Outcome outcomeOf(EditEffect effect) {
    switch (effect) {
    case EditEffect::asExpected:
      return Outcome::inserted;
    case EditEffect::none:
      return Outcome::notInserted;
    case EditEffect::otherwise:
      break;
    }
    return Outcome::partlyInserted;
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
  const auto before = atspi::readFieldSnapshot(gate, element, text->get());
  const auto password = isPassword(gate, element);
  if (!before || !password) {
    done(Outcome::unanswered);
    return;
  }
  const auto range = replacedRange(*before);
  if (!range) {
    whyNot_ = noCaret;
    done(Outcome::notInserted);
    return;
  }
  const atspi::ToolkitUnits units = atspi::toolkitUnits(*toolkit);
  const int insertedLength = static_cast<int>(atspi::lengthIn(units.offsets, utf8));
  std::optional<EditSurroundings> around;
  if (!*password && before->characterCount) {
    const auto read = surroundings(gate, element, text->get(), *before->characterCount, *range,
                                   replacedReadLimit(insertedLength));
    if (!read) {
      done(Outcome::unanswered);
      return;
    }
    around = *read;
  }

  edit_ = std::make_unique<Edit>(gate);
  edit_->element = element;
  edit_->text = *text;
  edit_->before = *before;
  edit_->around = std::move(around);
  std::tie(edit_->start, edit_->end) = *range;
  edit_->expectedCount =
      before->characterCount.value_or(0) - (range->second - range->first) + insertedLength;
  edit_->utf8 = utf8;
  edit_->insertLength = static_cast<int>(atspi::lengthIn(units.insertLength, utf8));
  edit_->caretAfter = range->first + insertedLength;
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
  if (range->second > range->first) {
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
  const auto password = isPassword(gate, element);
  if (!password) {
    return std::nullopt;
  }
  const auto place = textPlaceOf(gate, element);
  if (!place) {
    return std::nullopt;
  }
  if (*password) {
    return watchLength(gate, element, *place, typedText, toolkits_);
  }
  // What typing leaves is compared as it is, so the range's own text is not needed.
  const auto read =
      surroundings(gate, element, place->text.get(), place->characterCount, place->range, -1);
  if (!read || !*read) {
    return std::nullopt;
  }
  const EditSurroundings& around = **read;
  std::vector<std::string> forms = typedForms(around, typedText);
  const auto toolkit = toolkitOf(gate, element, toolkits_);
  if (!toolkit) {
    return std::nullopt;
  }
  // Where the next character goes once the field has handled every key.
  const int typedEnd =
      around.start +
      static_cast<int>(atspi::lengthIn(atspi::toolkitUnits(*toolkit).offsets, typedText));
  // The stretch is read where the field's length now places it; where it does not hold the text,
  // once more without a completion the field selected after it. Where it holds the text, the
  // field's place tells whether the keys made it so.
  const auto placed = [&gate, element, text = place->text,
                       typedEnd](std::string shown) -> std::optional<std::string> {
    const auto field = atspi::readFieldSnapshot(gate, element, text.get());
    const auto range = field ? replacedRange(*field) : std::nullopt;
    if (!range) {
      return std::nullopt;
    }
    return range->first == typedEnd ? shown : shownWithPlace(std::move(shown), range->first);
  };
  return FieldWatch{
      [&gate, element, text = place->text, around, forms, placed]() -> std::optional<std::string> {
        const auto count = gate.ask(element, [&] { return characterCountOf(text.get()); });
        if (!count || !*count) {
          return std::nullopt;
        }
        const auto readStretch = [&](std::pair<int, int> stretch) -> std::optional<std::string> {
          if (stretch.second < stretch.first) {
            return std::nullopt;
          }
          return gate
              .ask(element, [&] { return textBetween(text.get(), stretch.first, stretch.second); })
              .value_or(std::nullopt);
        };
        const auto holdsText = [&](const std::optional<std::string>& shown) {
          return shown && std::find(forms.begin(), forms.end(), *shown) != forms.end();
        };
        const std::pair<int, int> stretch = stretchAfter(around, **count);
        std::optional<std::string> shown = readStretch(stretch);
        if (holdsText(shown)) {
          return placed(std::move(*shown));
        }
        if (!shown || around.end != around.characterCount) {
          return shown;
        }
        const auto field = atspi::readFieldSnapshot(gate, element, text.get());
        if (!field || !field->characterCount) {
          return shown;
        }
        const std::pair<int, int> typed =
            stretchBeforeCompletion(around, *field->characterCount, field->selection);
        if (typed == stretchAfter(around, *field->characterCount)) {
          return shown;
        }
        shown = readStretch(typed);
        return holdsText(shown) ? placed(std::move(*shown)) : shown;
      },
      std::move(forms)};
}

std::optional<FieldPlace> AtspiTextInsertion::focusedPlace() {
  const Element element = accessibility_.focusedAtspiElement();
  if (!element) {
    return std::nullopt;
  }
  const auto place = textPlaceOf(accessibility_.gate(), element);
  if (!place) {
    return std::nullopt;
  }
  return FieldPlace{place->characterCount, place->range.first, place->range.second};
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
  return gate.ask(element, [&] { return characterCountOf(text->get()); }).value_or(std::nullopt);
}

} // namespace quillon
