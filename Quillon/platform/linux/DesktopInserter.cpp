#include "Quillon/platform/linux/DesktopInserter.h"

#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <string>
#include <utility>

#include "Quillon/platform/linux/Keysyms.h"

namespace quillon {

DesktopInserter::DesktopInserter(AccessibilityInsertion viaAccessibility,
                                 std::shared_ptr<SyntheticKeyboard> keyboard, WatchField watchField,
                                 ReadPlace readPlace)
    : viaAccessibility_(std::move(viaAccessibility)), keyboard_(std::move(keyboard)),
      watchField_(std::move(watchField)), readPlace_(std::move(readPlace)) {}

void DesktopInserter::insertViaAccessibility(std::string_view text, AccessibilityDone done) {
  if (viaAccessibility_) {
    viaAccessibility_(text, std::move(done));
  } else {
    done(AccessibilityOutcome::notInserted);
  }
}

void DesktopInserter::typeText(std::string_view text, TypingDone done) {
  afterKey([this, text = std::string(text), done = std::move(done)]() mutable {
    startTyping(text, std::move(done));
  });
}

void DesktopInserter::afterKey(std::function<void()> then) {
  if (!beforeKey_) {
    then();
    return;
  }
  using Clock = std::chrono::steady_clock;
  const std::optional<FieldPlace> before = std::exchange(beforeKey_, std::nullopt);
  const Clock::time_point deadline = keyPressedAt_ + keyTimeout;
  if (readPlace_() != before || Clock::now() >= deadline) {
    then();
    return;
  }
  auto* timer = new QTimer(&watches_);
  QObject::connect(timer, &QTimer::timeout, timer,
                   [this, timer, before, deadline, then = std::move(then)] {
                     if (readPlace_() == before && Clock::now() < deadline) {
                       return;
                     }
                     timer->stop();
                     timer->deleteLater();
                     then();
                   });
  timer->start(keyPollInterval);
}

void DesktopInserter::startTyping(const std::string& text, TypingDone done) {
  // A text with a Return or a Tab too is looked for as it would show in a multi-line field:
  // where the field makes something else of those keys, the text did not arrive as sent.
  std::optional<FieldWatch> watch;
  if (watchField_) {
    watch = watchField_(Keysyms::shownByTyping(text));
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

namespace {

bool showsText(const FieldWatch& watch, const std::optional<std::string>& seen) {
  return seen &&
         std::find(watch.expected.begin(), watch.expected.end(), *seen) != watch.expected.end();
}

} // namespace

void DesktopInserter::awaitField(FieldWatch watch, TypingDone done) {
  std::optional<std::string> seen = watch.read();
  if (showsText(watch, seen)) {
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
                     const bool arrived = showsText(watch, now);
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
  // Of keys in a row, the place before the last one is compared with; read while the field has
  // not yet handled the key before it, it tells only that the field has handled one of them.
  const std::optional<FieldPlace> before = readPlace_ ? readPlace_() : std::nullopt;
  if (!keyboard_->pressKey(name)) {
    return false;
  }
  beforeKey_ = before;
  keyPressedAt_ = std::chrono::steady_clock::now();
  return true;
}

} // namespace quillon
