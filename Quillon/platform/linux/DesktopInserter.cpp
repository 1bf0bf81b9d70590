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
  if (!viaAccessibility_) {
    done(AccessibilityOutcome::notInserted);
    return;
  }
  // A key goes to the field through the display server and an insertion straight to its
  // application: the text would overtake a key that the field has not handled yet.
  afterKey([this, text = std::string(text), done = std::move(done)]() mutable {
    viaAccessibility_(text, std::move(done));
  });
}

void DesktopInserter::typeText(std::string_view text, TypingDone done) {
  typingDue_ = std::chrono::steady_clock::now() + keyTimeout + keyPollInterval;
  afterKey([this, text = std::string(text), done = std::move(done)]() mutable {
    startTyping(text, [this, done = std::move(done)](bool typed) {
      typingDue_.reset();
      done(typed);
    });
  });
}

std::optional<std::chrono::steady_clock::time_point> DesktopInserter::typingDueBy() const {
  if (typingDue_ && keysUnderWay_) {
    if (const auto due = keyboard_->progressDueBy()) {
      return due;
    }
  }
  return typingDue_;
}

void DesktopInserter::afterKey(std::function<void()> then) {
  if (!pendingKey_) {
    then();
    return;
  }
  // The field has handled the key once its place has moved and then stayed put for one read:
  // a client handles the keys it has been sent together, so a place that still moves may not
  // have taken the last of them yet. A field that cannot be read for a while tells nothing.
  using Clock = std::chrono::steady_clock;
  const PendingKey key = *std::exchange(pendingKey_, std::nullopt);
  const Clock::time_point deadline = key.pressedAt + keyTimeout;
  if (Clock::now() >= deadline) {
    then();
    return;
  }
  auto* timer = new QTimer(&watches_);
  QObject::connect(timer, &QTimer::timeout, timer,
                   [this, timer, before = key.before, deadline, last = readPlace_(),
                    then = std::move(then)]() mutable {
                     // Where the place before the key could not be read, the first one read after
                     // it stands in: a key handled since then moves it, and one handled before it
                     // cannot be told from one not handled yet, so it is waited for up to the
                     // time-out.
                     if (!before) {
                       before = last;
                     }
                     std::optional<FieldPlace> now = readPlace_();
                     const bool handled = before && now && now != before && now == last;
                     last = now;
                     if (!handled && Clock::now() < deadline) {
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
  keysUnderWay_ = true;
  keyboard_->typeText(
      text, [this, alive, watch = std::move(watch), done = std::move(done)](bool typed) mutable {
        if (!alive) {
          return;
        }
        keysUnderWay_ = false;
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

// Whether the field holds the text: it shows it, or it cannot be read and its reports showed the
// text's characters in place.
bool showsText(const FieldWatch& watch, const std::optional<std::string>& seen) {
  if (!seen) {
    return watch.reportedInPlace && watch.reportedInPlace();
  }
  return std::find(watch.expected.begin(), watch.expected.end(), *seen) != watch.expected.end();
}

} // namespace

void DesktopInserter::awaitField(FieldWatch watch, TypingDone done) {
  std::optional<std::string> seen = watch.read();
  if (showsText(watch, seen)) {
    done(true);
    return;
  }
  // The field may lag behind the keys: it is read until it holds the text, or until it has not
  // changed for the time-out. A field that cannot be read for a while (its application stalls
  // and is set aside) has not been seen unchanged either; that is waited out up to the limit,
  // unless its reports of the keys arrive meanwhile.
  using Clock = std::chrono::steady_clock;
  const Clock::time_point limit = Clock::now() + watchLimit;
  typingDue_ = Clock::now() + watchTimeout + watchInterval;
  auto* timer = new QTimer(&watches_);
  QObject::connect(timer, &QTimer::timeout, timer,
                   [this, timer, watch = std::move(watch), done = std::move(done),
                    seen = std::move(seen), limit,
                    deadline = Clock::now() + watchTimeout]() mutable {
                     std::optional<std::string> now = watch.read();
                     const bool arrived = showsText(watch, now);
                     if (!arrived && !now) {
                       deadline = std::max(deadline, std::min(limit, Clock::now() + watchTimeout));
                     } else if (!arrived && now != seen) {
                       seen = std::move(now);
                       deadline = Clock::now() + watchTimeout;
                     }
                     typingDue_ = deadline + watchInterval;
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
  // not yet handled the key before it, it moves with that one first, and the text waits for the
  // place to stay put.
  const std::optional<FieldPlace> before = readPlace_ ? readPlace_() : std::nullopt;
  if (!keyboard_->pressKey(name)) {
    return false;
  }
  if (readPlace_) {
    pendingKey_ = PendingKey{before, std::chrono::steady_clock::now()};
  }
  return true;
}

} // namespace quillon
