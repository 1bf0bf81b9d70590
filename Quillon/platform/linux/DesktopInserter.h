#pragma once
// The desktop's Inserter: the accessibility route as a given function, typing and named keys
// through the desktop's synthetic keyboard. Where the focused field can be read, a typed text
// counts as typed only once the field shows it in place.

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

  // How often the field is read after the last key, and how long it may stay unchanged before
  // the text counts as not arrived.
  static constexpr std::chrono::milliseconds watchInterval{50};
  static constexpr std::chrono::milliseconds watchTimeout{2000};

  // An empty `viaAccessibility` answers every accessibility insertion notInserted, so text is
  // typed; an empty `watchField` trusts every typing. The keyboard is never null; the functions
  // keep alive what they reach.
  DesktopInserter(AccessibilityInsertion viaAccessibility,
                  std::shared_ptr<SyntheticKeyboard> keyboard, WatchField watchField = {});

  void insertViaAccessibility(std::string_view text, AccessibilityDone done) override;
  void typeText(std::string_view text, TypingDone done) override;
  bool pressKey(std::string_view name) override;

private:
  void awaitField(FieldWatch watch, TypingDone done);

  AccessibilityInsertion viaAccessibility_;
  std::shared_ptr<SyntheticKeyboard> keyboard_;
  WatchField watchField_;
  // Owns the timers of the watches under way, so that none outlives this inserter.
  QObject watches_;
};

} // namespace quillon
