#pragma once
// Putting text and key presses into the focused field of the front application.

#include <chrono>
#include <functional>
#include <optional>
#include <string_view>

namespace quillon {

class Inserter {
public:
  // What became of a text offered to the accessibility route.
  enum class AccessibilityOutcome {
    // The field shows the text.
    inserted,
    // The field is as the text found it, and nothing of the text is on its way to it: the text
    // may be typed instead.
    notInserted,
    // The field changed, but not into what the text would make of it: it took part of the text
    // (a length limit, a filter) or something else changed with it. Typing the text as well
    // could put part of it in twice, so it is neither typed nor counted as inserted.
    partlyInserted,
    // The application stopped answering before the outcome was known: the text may still arrive,
    // so it must be neither typed nor counted as inserted.
    unanswered,
  };
  using AccessibilityDone = std::function<void(AccessibilityOutcome)>;
  // The longest an accessibility insertion takes once insertViaAccessibility has returned: its
  // outcome comes by then, whatever the application does. The relay model waits no longer.
  static constexpr std::chrono::milliseconds accessibilityDeadline{4000};
  // Called once a text has been typed: false when the field could be read afterwards and does
  // not hold the text as typed.
  using TypingDone = std::function<void(bool typed)>;

  virtual ~Inserter() = default;
  // Replaces the focused field's selection with the text, holding up the main loop only for its
  // bounded reads of the field, never for an edit: `done` is called on the main loop with the
  // outcome (possibly before this returns, at the latest accessibilityDeadline after), and never
  // after the inserter is destroyed. One text at a time: the next one is offered once `done` has
  // been called, or once the deadline has passed without it.
  virtual void insertViaAccessibility(std::string_view text, AccessibilityDone done) = 0;
  // Types the text as synthesised key events without holding up the main loop: `done` is
  // called on the main loop once the keys are sent (possibly before this returns), and never
  // after the inserter is destroyed. Texts are typed one after another, in the order given.
  virtual void typeText(std::string_view text, TypingDone done) = 0;
  // While a text given to typeText is under way: the latest moment by which it either ends
  // (`done` is called) or moves on (a key sent, the field seen to change), as far as its route
  // can tell now. Each wait of the route is bounded, so a text that is not stuck moves on by
  // then, and one that keeps moving on ends: its keys are finite. Absent while no text is typed.
  virtual std::optional<std::chrono::steady_clock::time_point> typingDueBy() const = 0;
  // Presses one of the relay's key names; false for any other name.
  virtual bool pressKey(std::string_view name) = 0;
};

} // namespace quillon
