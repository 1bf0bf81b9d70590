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

void Gate::setAside(const Element& element) {
  const std::string application = applicationOf(element);
  if (application.empty() || setAside_.contains(application)) {
    return;
  }
  SetAside& entry = setAside_[application];
  entry.element = element;
  std::chrono::milliseconds holdOff{0};
  if (const auto recovery = recoveries_.find(application);
      recovery != recoveries_.end() && Clock::now() - recovery->second.answeredAt < relapseWindow) {
    holdOff = std::clamp(recovery->second.holdOff * 2, firstHoldOff, longestHoldOff);
    recovery->second.holdOff = holdOff;
  } else {
    recoveries_.erase(application);
  }
  if (holdOff.count() == 0) {
    check(application);
    return;
  }
  entry.holdingOff = true;
  QTimer::singleShot(holdOff, &context_, [this, application] {
    if (const auto waiting = setAside_.find(application); waiting != setAside_.end()) {
      waiting->second.holdingOff = false;
      check(application);
    }
  });
}

void Gate::heardFrom(const Element& element) {
  const std::string application = applicationOf(element);
  if (const auto entry = setAside_.find(application);
      entry != setAside_.end() && !entry->second.holdingOff) {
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
  if (reply == nullptr) {
    entry.wait = std::min(entry.wait * 2, longestRetryInterval);
    check(application);
  } else if (Clock::now() - entry.sentAt >= callTimeout) {
    // Answered, but late: a query now could run into the bound all the same.
    check(application);
  } else {
    answered(application);
  }
}

void Gate::answered(const std::string& application) {
  setAside_.erase(application);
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
