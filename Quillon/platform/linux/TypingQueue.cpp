/*
 * Types queued texts in steps, one for each timeout of a single-shot timer. `runTexts` sends keys
 * of the front text until the route, the pace or an awaited answer stops it, and the moment it
 * returns sets the timer again. A text that ends moves its call-back to `finished_`, and
 * `callFinished` runs those only after the step, when nothing here uses the queue's members any
 * more. `add`, `wake` and `answered` restart the same timer.
 */
#include "Quillon/platform/linux/TypingQueue.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace quillon {

TypingQueue::TypingQueue(Route& route) : route_(route) {
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    step();
    // The call-backs last: one of them may queue the next text, or destroy this queue.
    callFinished();
  });
}

TypingQueue::~TypingQueue() = default;

void TypingQueue::add(std::vector<Keysym> keysyms, TypingDone done,
                      std::optional<std::string> inserted) {
  texts_.push_back(
      {std::move(keysyms), std::move(inserted), 0, std::move(done), Clock::now(), ++textsAdded_});
  // The first text starts the steps, from the loop: the caller hears of the end only once this
  // call has returned. Later texts are taken up by the steps under way.
  if (texts_.size() == 1) {
    // Without this, the progress moment would still be the one at which an earlier text ended.
    movedAt_ = texts_.front().queuedAt;
    timer_.start(0);
  }
}

bool TypingQueue::isTyping() const {
  return !texts_.empty();
}

std::optional<TypingQueue::Clock::time_point>
TypingQueue::progressDueBy(Clock::duration longestWait) const {
  if (texts_.empty()) {
    return std::nullopt;
  }
  return movedAt_ + longestWait;
}

void TypingQueue::wake() {
  movedAt_ = Clock::now();
  timer_.start(0);
}

void TypingQueue::answered(bool accepted) {
  // Taken out first, so an answer that nothing awaits does nothing, not even wake the queue.
  const std::optional<std::uint64_t> serial = std::exchange(awaitingAnswer_, std::nullopt);
  if (!serial) {
    return;
  }
  // The text may have ended meanwhile.
  if (!texts_.empty() && texts_.front().serial == *serial) {
    if (accepted) {
      // `runTexts` left the index on the key it sent; only acceptance moves past it.
      ++texts_.front().next;
    } else {
      finishFront(false);
    }
  }
  wake();
}

void TypingQueue::drop() {
  timer_.stop();
  texts_.clear();
  finished_.clear();
  awaitingAnswer_.reset();
}

void TypingQueue::step() {
  route_.stepBegins();
  std::size_t keysSent = 0;
  std::optional<Clock::time_point> next = runTexts(keysSent);
  if (texts_.empty()) {
    next = route_.idle(Clock::now());
  }
  if (!route_.stepEnds(keysSent)) {
    failAll();
    next.reset();
  }
  if (next) {
    wakeAt(*next);
  }
}

std::optional<TypingQueue::Clock::time_point> TypingQueue::runTexts(std::size_t& keysSent) {
  while (!texts_.empty()) {
    Text& text = texts_.front();
    const Clock::time_point now = Clock::now();
    if (const Next admitted = route_.admit(text, now); admitted.kind != Next::Kind::goOn) {
      if (admitted.kind == Next::Kind::waitUntil) {
        return admitted.at;
      }
      if (admitted.kind == Next::Kind::failText) {
        finishFront(false);
        continue;
      }
      failAll();
      return std::nullopt;
    }
    // Asked after `admit`, so the route can still end a text, or name a later look, while a key
    // awaits its answer.
    if (awaitingAnswer_) {
      return std::nullopt;
    }
    // A text without keys ends here as typed, without `begin`.
    if (text.next == text.keysyms.size()) {
      finishFront(true);
      continue;
    }
    if (!std::exchange(text.begun, true) && route_.begin(text).kind != Next::Kind::goOn) {
      finishFront(false);
      continue;
    }
    // A first key at 100 ms sets the run's end at 120 ms. After 16 keys the step returns 120 ms,
    // and from then on the count starts again.
    if (now >= runEndsAt_) {
      keysInRun_ = 0;
    }
    if (keysInRun_ == keysPerRun) {
      return runEndsAt_;
    }
    const Next sent = route_.send(std::span<const Keysym>(text.keysyms).subspan(text.next), now);
    switch (sent.kind) {
    case Next::Kind::sent:
    case Next::Kind::sentAwaitingAnswer:
      if (keysInRun_++ == 0) {
        runEndsAt_ = now + runInterval;
      }
      ++keysSent;
      movedAt_ = now;
      if (sent.kind == Next::Kind::sentAwaitingAnswer) {
        awaitingAnswer_ = text.serial;
        return std::nullopt;
      }
      ++text.next;
      break;
    case Next::Kind::waitUntil:
      return sent.at;
    case Next::Kind::failText:
      finishFront(false);
      break;
    // `goOn` is no answer to `send`, so it ends every text as `failAll` does.
    case Next::Kind::goOn:
    case Next::Kind::failAll:
      failAll();
      return std::nullopt;
    }
  }
  return std::nullopt;
}

// Destroys the front text: `runTexts` must not use its `text` reference afterwards.
void TypingQueue::finishFront(bool typed) {
  finished_.emplace_back(std::move(texts_.front().done), typed);
  texts_.pop_front();
  movedAt_ = Clock::now();
}

void TypingQueue::failAll() {
  while (!texts_.empty()) {
    finishFront(false);
  }
}

void TypingQueue::wakeAt(Clock::time_point at) {
  // Rounded up, since a timer set to 2 ms for the remaining 2.3 ms would step too early; a moment
  // already past gives 0.
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(at - Clock::now());
  timer_.start(static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(
      wait.count(), 0, std::numeric_limits<int>::max())));
}

void TypingQueue::callFinished() {
  const std::weak_ptr<char> alive = alive_;
  // The list is moved into a local, which outlives a queue destroyed by one of its call-backs.
  for (auto& [done, typed] : std::exchange(finished_, {})) {
    if (alive.expired()) {
      return;
    }
    if (done) {
      done(typed);
    }
  }
}

} // namespace quillon
