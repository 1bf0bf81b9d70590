#include "Quillon/platform/linux/AtspiGate.h"

#include <algorithm>

namespace quillon::atspi {
namespace {

// The application's unique name on the bus; empty for an element without an application.
std::string applicationOf(const Element& element) {
  const AtspiObject* object = element ? ATSPI_OBJECT(element.get()) : nullptr;
  if (object == nullptr || object->app == nullptr || object->app->bus_name == nullptr) {
    return {};
  }
  return object->app->bus_name;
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
  setAside_[application].element = element;
  check(application);
}

void Gate::heardFrom(const Element& element) {
  // The event was sent after whatever held the application up.
  setAside_.erase(applicationOf(element));
}

void Gate::check(const std::string& application) {
  SetAside& entry = setAside_.at(application);
  // A state query is answered by the application's own loop, the one that was held up.
  entry.check = std::make_unique<PendingCall>(
      entry.element.get(), methodCall(entry.element.get(), accessibleInterface, "GetState"),
      entry.wait, [this, application](DBusMessage* reply) {
        if (reply == nullptr) {
          SetAside& waiting = setAside_.at(application);
          waiting.wait = std::min(waiting.wait * 2, longestRetryInterval);
          check(application);
        } else {
          answered(application);
        }
      });
  // An element whose application has left can no longer be asked: queries of it fail at once.
  if (!entry.check->sent()) {
    answered(application);
  }
}

void Gate::answered(const std::string& application) {
  setAside_.erase(application);
  if (onAnsweringAgain) {
    const auto notify = onAnsweringAgain;
    notify();
  }
}

} // namespace quillon::atspi
