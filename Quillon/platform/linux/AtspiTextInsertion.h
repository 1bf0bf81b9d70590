#pragma once
// Text insertion through AT-SPI's EditableText: the focused field's selection (or the caret
// when nothing is selected) is replaced by the text, in the offsets of the field's toolkit, and
// the caret is put after it. The insertion counts only when the field visibly changed, so that
// the caller can type the text instead; replacing a selection by text of the same length
// counts too, because the field's value, not only its length, is compared.
//
// The field is read with blocking queries through the accessibility adapter's gate; the edits
// are calls that nothing waits for, each sent once the one before it is answered. An application
// that is slow to carry out an edit still carries it out: an edit whose answer does not come
// within editTimeout has an outcome nobody knows, and the text must not follow it by another
// route (the application is set aside until it answers again). Why texts are left to typing
// (no field, no editable text, refused, no change) is logged on "quillon.platform" whenever the
// reason changes.

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "Quillon/platform/Inserter.h"
#include "Quillon/platform/linux/FieldWatch.h"

namespace quillon {

class AtspiAccessibility;

// What a text field showed at one moment; absent members could not be read.
struct FieldSnapshot {
  std::optional<std::string> value;
  std::optional<int> characterCount;
  std::optional<int> caret;
  std::optional<std::pair<int, int>> selection;
};

// Whether an insertion took effect. With both values read: when the field now holds the
// expected value (the text in the right place, once), or anything other than before. Without
// them: when the count was unknown before (trusted), is unknown after, or the count, caret or
// selection moved.
bool insertionTookEffect(const FieldSnapshot& before, const FieldSnapshot& after,
                         const std::optional<std::string>& expectedValue);

class AtspiTextInsertion {
public:
  using Outcome = Inserter::AccessibilityOutcome;

  // How long the edits of one insertion may take to be answered, all together: as long as a
  // phone waits for the answer to its text (MacRelay::ackTimeout).
  static constexpr std::chrono::milliseconds editTimeout{2000};
  // How long a field that an answered insertion left as it was is read again, and how often,
  // before the text counts as not inserted.
  static constexpr std::chrono::milliseconds settleTime{250};
  static constexpr std::chrono::milliseconds settleInterval{50};

  // Uses the focus that `accessibility` tracks; it must outlive this object.
  explicit AtspiTextInsertion(AtspiAccessibility& accessibility);
  ~AtspiTextInsertion();
  AtspiTextInsertion(const AtspiTextInsertion&) = delete;
  AtspiTextInsertion& operator=(const AtspiTextInsertion&) = delete;

  // Replaces the focused field's selection with the UTF-8 text, NULs left out, and calls `done`
  // on the main loop (possibly before this returns; never after this object is destroyed):
  // notInserted when there is no editable focused field, the toolkit refused, or nothing
  // changed; unanswered when the application did not answer in time. One insertion at a time:
  // another one while it is under way is answered unanswered at once.
  void insertViaAccessibility(std::string_view utf8, Inserter::AccessibilityDone done);

  // The focused field's character count in its toolkit's units; absent without a text field.
  std::optional<int> characterCount();

  // What the focused field should hold once `typedText` has been typed into it: its value with
  // the text in place of the selection, or at the caret. Absent when its text and caret cannot
  // be read, and for a password field, which shows something else. The watch reads through the
  // gate and must not outlive this object.
  std::optional<FieldWatch> watchTyping(std::string_view typedText);

private:
  struct Edit;

  // Logs why texts stopped going in through accessibility, each time the reason changes, and
  // when they go in again.
  void logOutcome(Outcome outcome);

  AtspiAccessibility& accessibility_;
  // The toolkits of the applications met, by their names on the bus.
  std::map<std::string, std::string> toolkits_;
  // The insertion under way, if any.
  std::unique_ptr<Edit> edit_;
  // Why the last text did not go in, and the reason the log gave last (empty once texts go in
  // again).
  std::string_view whyNot_;
  std::string_view loggedWhyNot_;
};

} // namespace quillon
