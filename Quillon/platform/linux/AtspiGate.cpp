#include "Quillon/platform/linux/AtspiGate.h"

#include <QTimer>
#include <algorithm>

namespace quillon::atspi {
namespace {

std::string applicationOf(const Element& element) {
  return atspi::applicationOf(element.get());
}

} // namespace

bool Gate::askable(const Element& element) const {
  return element && !setAside_.contains(applicationOf(element));
}

std::optional<Gate::Allowance> Gate::startQuery(const Element& element) {
  if (!askable(element)) {
    return std::nullopt;
  }
  Allowance allowance{applicationOf(element), callTimeout};
  const auto now = Clock::now();
  for (auto entry = lateAnswers_.begin(); entry != lateAnswers_.end();) {
    auto& answers = entry->second;
    while (!answers.empty() && now - answers.front().at >= queryWindow) {
      answers.pop_front();
    }
    entry = answers.empty() ? lateAnswers_.erase(entry) : std::next(entry);
  }
  if (const auto found = lateAnswers_.find(allowance.application); found != lateAnswers_.end()) {
    Clock::duration late{0};
    for (const LateAnswer& answer : found->second) {
      late += answer.late;
    }
    allowance.time -= std::chrono::ceil<std::chrono::milliseconds>(late);
  }
  if (allowance.time.count() <= 0) {
    setAside(element);
    return std::nullopt;
  }
  allowance_ = allowance.time;
  boundBlockingQueries(element.get());
  atspi_set_timeout(static_cast<int>(allowance.time.count()), 0);
  return allowance;
}

bool Gate::finishQuery(const Element& element, const Allowance& allowance, Clock::duration took) {
  // Calls outside the gate (to the registry and the bus) keep the whole bound.
  atspi_set_timeout(static_cast<int>(callTimeout.count()), 0);
  allowance_ = callTimeout;
  if (took > quickAnswer && !allowance.application.empty()) {
    lateAnswers_[allowance.application].push_back({Clock::now(), took - quickAnswer});
  }
  if (took >= allowance.time) {
    setAside(element);
    return false;
  }
  return true;
}

void Gate::setAside(const Element& element) {
  const std::string application = applicationOf(element);
  if (application.empty() || setAside_.contains(application)) {
    return;
  }
  SetAside& entry = setAside_[application];
  entry.element = element;
  if (const auto recovery = recoveries_.find(application);
      recovery != recoveries_.end() && Clock::now() - recovery->second.answeredAt < relapseWindow) {
    entry.steadyTime =
        std::clamp(recovery->second.steadyTime * 2, firstSteadyTime, longestSteadyTime);
    recovery->second.steadyTime = entry.steadyTime;
  } else {
    recoveries_.erase(application);
  }
  // The first check goes at once: an application that answers again is to be asked again soon.
  check(application);
}

void Gate::heardFrom(const Element& element) {
  const std::string application = applicationOf(element);
  if (setAside_.contains(application)) {
    check(application);
  }
}

void Gate::check(const std::string& application) {
  SetAside& entry = setAside_.at(application);
  entry.sentAt = Clock::now();
  // A state query is answered by the application's own loop, the one that was held up.
  entry.check = std::make_unique<PendingCall>(
      entry.element.get(), methodCall(entry.element.get(), accessibleInterface, "GetState"),
      entry.wait, [this, application](DBusMessage* reply) { replied(application, reply); });
  // An element whose application has left can no longer be asked: queries of it fail at once.
  if (!entry.check->sent()) {
    QTimer::singleShot(0, &context_, [this, application] {
      if (setAside_.contains(application)) {
        answered(application);
      }
    });
  }
}

void Gate::replied(const std::string& application, DBusMessage* reply) {
  SetAside& entry = setAside_.at(application);
  const auto now = Clock::now();
  if (reply == nullptr) {
    entry.promptSince.reset();
    entry.wait = std::min(entry.wait * 2, longestRetryInterval);
    check(application);
    return;
  }
  if (now - entry.sentAt >= promptAnswer) {
    // Answered, but late: a query now could be held up all the same.
    entry.promptSince.reset();
    check(application);
    return;
  }
  if (!entry.promptSince) {
    entry.promptSince = now;
  }
  if (now - *entry.promptSince >= entry.steadyTime) {
    answered(application);
    return;
  }
  // The next check of the steady stretch, unless an event sent one meanwhile.
  entry.check.reset();
  QTimer::singleShot(steadyCheckInterval, &context_, [this, application] {
    if (const auto waiting = setAside_.find(application);
        waiting != setAside_.end() && !waiting->second.check) {
      check(application);
    }
  });
}

void Gate::answered(const std::string& application) {
  setAside_.erase(application);
  // Its answers before are no measure of how it answers now.
  lateAnswers_.erase(application);
  const auto now = Clock::now();
  std::erase_if(recoveries_, [now](const auto& recovery) {
    return now - recovery.second.answeredAt >= relapseWindow;
  });
  recoveries_[application].answeredAt = now;
  if (onAnsweringAgain) {
    const auto notify = onAnsweringAgain;
    notify();
  }
}

} // namespace quillon::atspi
