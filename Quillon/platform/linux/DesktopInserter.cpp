#include "Quillon/platform/linux/DesktopInserter.h"

#include <QPointer>
#include <QTimer>
#include <utility>

#include "Quillon/platform/linux/Keysyms.h"

namespace quillon {

DesktopInserter::DesktopInserter(AccessibilityInsertion viaAccessibility,
                                 std::shared_ptr<SyntheticKeyboard> keyboard, WatchField watchField)
    : viaAccessibility_(std::move(viaAccessibility)), keyboard_(std::move(keyboard)),
      watchField_(std::move(watchField)) {}

void DesktopInserter::insertViaAccessibility(std::string_view text, AccessibilityDone done) {
  if (viaAccessibility_) {
    viaAccessibility_(text, std::move(done));
  } else {
    done(AccessibilityOutcome::notInserted);
  }
}

void DesktopInserter::typeText(std::string_view text, TypingDone done) {
  // Only a text that typing merely inserts can be looked for in the field: a Return or a Tab
  // does what the field makes of it.
  std::optional<FieldWatch> watch;
  if (const auto inserted = Keysyms::insertedByTyping(text); inserted && watchField_) {
    watch = watchField_(*inserted);
  }
  const QPointer<QObject> alive(&watches_);
  keyboard_->typeText(
      text, [this, alive, watch = std::move(watch), done = std::move(done)](bool typed) mutable {
        if (!alive) {
          return;
        }
        if (!typed) {
          done(false);
        } else if (watch) {
          awaitField(std::move(*watch), std::move(done));
        } else {
          done(true);
        }
      });
}

void DesktopInserter::awaitField(FieldWatch watch, TypingDone done) {
  std::optional<std::string> seen = watch.read();
  if (seen == watch.expected) {
    done(true);
    return;
  }
  // The field may lag behind the keys: it is read until it holds the text, or until it has not
  // changed for the time-out.
  using Clock = std::chrono::steady_clock;
  auto* timer = new QTimer(&watches_);
  QObject::connect(timer, &QTimer::timeout, timer,
                   [timer, watch = std::move(watch), done = std::move(done), seen = std::move(seen),
                    deadline = Clock::now() + watchTimeout]() mutable {
                     std::optional<std::string> now = watch.read();
                     const bool arrived = now == watch.expected;
                     if (!arrived && now != seen) {
                       seen = std::move(now);
                       deadline = Clock::now() + watchTimeout;
                       return;
                     }
                     if (arrived || Clock::now() >= deadline) {
                       timer->stop();
                       timer->deleteLater();
                       done(arrived);
                     }
                   });
  timer->start(watchInterval);
}

bool DesktopInserter::pressKey(std::string_view name) {
  return keyboard_->pressKey(name);
}

} // namespace quillon
