#pragma once
// The desktop's Inserter: the accessibility route as a given function, typing and named keys
// through the desktop's synthetic keyboard. Where the focused field can be read, a typed text
// counts as typed only once the field shows it in place, and a text after a named key is put in,
// by either route, once the field has handled the key.

#include <QObject>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Quillon/platform/Inserter.h"
#include "Quillon/platform/linux/FieldWatch.h"
#include "Quillon/platform/linux/SyntheticKeyboard.h"

namespace quillon {

class DesktopInserter final : public Inserter {
public:
  using AccessibilityInsertion =
      std::function<void(std::string_view text, Inserter::AccessibilityDone done)>;
  // Reads the focused field before the given text is typed into it; absent when the field
  // cannot be read.
  using WatchField = std::function<std::optional<FieldWatch>(std::string_view typedText)>;
  // Where the focused field's caret is; absent when it cannot be read.
  using ReadPlace = std::function<std::optional<FieldPlace>()>;

  // How often the field is read after the last key, and how long it may stay unchanged before
  // the text counts as not arrived.
  static constexpr std::chrono::milliseconds watchInterval{50};
  static constexpr std::chrono::milliseconds watchTimeout{2000};
  // While the field cannot be read, it is waited for up to this long after the keys were sent.
  static constexpr std::chrono::milliseconds watchLimit{6000};
  // A text after a named key is read for and put in once the field has handled the key (its
  // length or caret moved, and stayed for one read), read this often, or once this long has
  // passed: a key that does nothing there (Left at the start) changes nothing.
  static constexpr std::chrono::milliseconds keyPollInterval{10};
  static constexpr std::chrono::milliseconds keyTimeout{500};

  // An empty `viaAccessibility` answers every accessibility insertion notInserted, so text is
  // typed; an empty `watchField` trusts every typing; an empty `readPlace` types a text at once
  // after a key. The keyboard is never null; the functions keep alive what they reach.
  DesktopInserter(AccessibilityInsertion viaAccessibility,
                  std::shared_ptr<SyntheticKeyboard> keyboard, WatchField watchField = {},
                  ReadPlace readPlace = {});

  void insertViaAccessibility(std::string_view text, AccessibilityDone done) override;
  void typeText(std::string_view text, TypingDone done) override;
  // Waiting for a key before it to be handled, by keyTimeout; its keys, by the keyboard's
  // moments; its check, by the check's deadline, which a field that changes moves on.
  std::optional<std::chrono::steady_clock::time_point> typingDueBy() const override;
  bool pressKey(std::string_view name) override;

private:
  // A field reads its caret when it handles a key, which comes after the key was sent: read
  // before then, the text would be put in, looked for, and its insertions followed, where it no
  // longer goes (before a line break the key put in).
  void afterKey(std::function<void()> then);
  void startTyping(const std::string& text, TypingDone done);
  void awaitField(FieldWatch watch, TypingDone done);

  AccessibilityInsertion viaAccessibility_;
  std::shared_ptr<SyntheticKeyboard> keyboard_;
  WatchField watchField_;
  ReadPlace readPlace_;
  // The last named key, while the field may not have handled it yet: the field's place before
  // it, where that could be read, and when it was pressed.
  struct PendingKey {
    std::optional<FieldPlace> before;
    std::chrono::steady_clock::time_point pressedAt;
  };
  std::optional<PendingKey> pendingKey_;
  // While a text is typed: when its stage ends at the latest, unless it moves on; and whether
  // its keys are being sent, which the keyboard tells about.
  std::optional<std::chrono::steady_clock::time_point> typingDue_;
  bool keysUnderWay_ = false;
  // Owns the timers of the watches under way, so that none outlives this inserter.
  QObject watches_;
};

} // namespace quillon
