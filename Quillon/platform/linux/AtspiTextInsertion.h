#pragma once
// Text insertion through AT-SPI's EditableText: the focused field's selection (or the caret
// when nothing is selected) is replaced by the text, in the offsets of the field's toolkit, and
// the caret is put after it. The insertion counts only when the field then holds the text in
// place of the selection, once: one that left the field as it was lets the caller type the text
// instead, and one that changed it otherwise (a length limit that took part of the text, a
// filter) is neither counted nor typed again, which could double what did arrive.
//
// Only the stretch of the field around the selection is read, before and after the edits, and
// the field's length: an insertion costs the same in a long document as in an empty one.
//
// The field is read with blocking queries through the accessibility adapter's gate; the edits
// are calls that nothing waits for, each sent once the one before it is answered. An application
// that is slow to carry out an edit still carries it out: an edit whose answer does not come
// within editTimeout has an outcome nobody knows, and the text must not follow it by another
// route (the application is set aside until it answers again). An edit that changed the field
// also gives its application work that comes after the edit is answered: an editor lays out and
// draws the changed paragraph at its next frame, which in a long paragraph takes it a good part
// of a second. The insertion is over only once that is done (see quietChecks), so that the
// blocking queries that follow, the readiness check and the next text's reads, find the
// application's loop free rather than wait for that work and count it against the application.
// Why texts are left to typing (no field, no editable text, refused, no change) is logged on
// "quillon.platform" whenever the reason changes.

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "Quillon/platform/Inserter.h"
#include "Quillon/platform/linux/FieldSnapshot.h"
#include "Quillon/platform/linux/FieldWatch.h"

namespace quillon {

class AtspiAccessibility;

// The stretch of a field around the range [start, end) that an edit replaces, read before the
// edit, in the toolkit's offsets: up to contextLength units on either side of the range, and
// the field's length, which tells where that stretch is after the edit.
struct EditSurroundings {
  static constexpr int contextLength = 16;

  int characterCount = 0;
  int start = 0;
  int end = 0;
  // The stretch's first offset, and its text up to `start`.
  int from = 0;
  std::string before;
  // The stretch's end, and its text from `end`.
  int to = 0;
  std::string after;
  // The range's own text, read only where the range is no longer than replacedReadLimit units.
  std::optional<std::string> replaced;
};

// The longest range whose text is read before an edit that puts in `insertedLength` units: a
// field that rewrote the text into as many units as the range held is told from one that did
// nothing by that text, and a rewrite (other case, other width) seldom more than doubles a text.
int replacedReadLimit(int insertedLength);

// What an edit did to the field.
enum class EditEffect {
  // Nothing of the text is there: the field is as it was, or only the range is gone.
  none,
  // The text is in place of the range, once; line breaks and canonically equivalent forms that
  // the field made of it aside.
  asExpected,
  // The field changed otherwise: it took part of the text, or something else changed with it.
  otherwise,
};

// Where the stretch is to be read after the edit, [first, second), given the field's length
// then: as far from the field's end as before, since the edit changed only the range.
std::pair<int, int> stretchAfter(const EditSurroundings& around, int characterCount);

// The stretch to read after typing where the field completes inline: a field that fills in the
// rest of a suggestion after the typed characters and selects it, up to the field's end, shows
// the typed text up to the selection's start. So where the range went up to the field's end and
// the selection (in the field's length `characterCount`) runs from inside the stretch to the
// end, the stretch ends where the selection starts; else it is stretchAfter's.
std::pair<int, int> stretchBeforeCompletion(const EditSurroundings& around, int characterCount,
                                            std::optional<std::pair<int, int>> selection);

// The forms the stretch read at stretchAfter may take once `typed` (UTF-8) was typed in place of
// the range: the text in place, and, where the stretch reaches the field's end, that stretch as
// Chromium shows a text area's: a text that ends with a line break shows one line feed more at
// its end (the empty last line), which the next character typed there takes away. Read before
// typing ("ab" then Return shows "ab\n\n", the caret at 3), that line feed is left out.
std::vector<std::string> typedForms(const EditSurroundings& around, std::string_view typed);

// What the edit did, from the field's length after it and the text read at stretchAfter.
EditEffect editEffect(const EditSurroundings& around, std::string_view inserted, int characterCount,
                      std::string_view stretch);

// What the edit did to a field whose text cannot be read as it is (a password field shows other
// characters), by its length: as expected when it has the length the text gives it (and, where
// that is its old length, the caret or the selection moved), nothing where its length is as
// before, and otherwise when it has any other. Trusted when a length is unknown.
EditEffect editEffectByCount(const FieldSnapshot& before, const FieldSnapshot& after,
                             int expectedCount);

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
  // Once the field changed, its application is checked without waiting, as the gate checks one
  // that was set aside, until this many checks in a row, quietInterval apart, come back within
  // Gate::quickAnswer: its loop was free over a few frames, past the frame at which a toolkit
  // draws the change. A late check starts the count again, with the next check at once. The
  // insertion ends then, or after quietLimit, or once the edits' time is over, whatever the
  // checks say.
  static constexpr int quietChecks = 4;
  static constexpr std::chrono::milliseconds quietInterval{20};
  static constexpr std::chrono::milliseconds quietLimit{1000};

  // Uses the focus that `accessibility` tracks; it must outlive this object.
  explicit AtspiTextInsertion(AtspiAccessibility& accessibility);
  ~AtspiTextInsertion();
  AtspiTextInsertion(const AtspiTextInsertion&) = delete;
  AtspiTextInsertion& operator=(const AtspiTextInsertion&) = delete;

  // Replaces the focused field's selection with the UTF-8 text, NULs left out, and calls `done`
  // on the main loop (possibly before this returns; never after this object is destroyed):
  // notInserted when there is no editable focused field, the toolkit refused, or nothing
  // changed; partlyInserted when the field changed otherwise than the text would change it;
  // unanswered when the application did not answer in time. One insertion at a time: another one
  // while it is under way is answered unanswered at once.
  void insertViaAccessibility(std::string_view utf8, Inserter::AccessibilityDone done);

  // The focused field's character count in its toolkit's units; absent without a text field.
  std::optional<int> characterCount();

  // What the stretch of the focused field around its selection, or its caret, should hold once
  // `typedText` has been typed into it: the text in place of the selection; for a password
  // field, which shows something else, its length. Absent when its length and caret cannot be
  // read, and for a field that shows its text, when that cannot be read. The watch reads through
  // the gate and must not outlive this object.
  std::optional<FieldWatch> watchTyping(std::string_view typedText);

  // The focused field's length and its selection, else its caret; absent without a text field
  // whose caret can be read.
  std::optional<FieldPlace> focusedPlace();

private:
  struct Edit;

  // Logs why texts stopped going in through accessibility, each time the reason changes, and
  // when they go in again.
  void logOutcome(Outcome outcome);

  AtspiAccessibility& accessibility_;
  // The toolkits of the applications met lately, by their names on the bus; a few dozen at most.
  std::map<std::string, std::string> toolkits_;
  // The insertion under way, if any.
  std::unique_ptr<Edit> edit_;
  // Why the last text did not go in, and the reason the log gave last (empty once texts go in
  // again).
  std::string_view whyNot_;
  std::string_view loggedWhyNot_;
};

} // namespace quillon
