#pragma once
// The queries to applications on the accessibility bus, and the applications that are not asked
// for now. A query blocks the main loop, phones and all, until its application answers or the
// bound (callTimeout) passes. An application that lets a query run into the bound is set aside:
// it is asked nothing until it answers again. Whether it does is found out by a check that
// nothing waits for (PendingCall); the application counts as answering again only once a check
// comes back within the bound, as a query would. A check not answered in time is followed by
// another after retryInterval, then after twice as long, up to longestRetryInterval; one answered
// late, at once. An event from the application sends a check at once.
//
// An application that is set aside again soon after it answered (it lags, answering between
// busy spells) is checked only after a hold-off that doubles each time, so that it holds up the
// loop for one bound per hold-off rather than for most of the time.

#include <QObject>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Quillon/platform/linux/AtspiPendingCall.h"
#include "Quillon/platform/linux/AtspiSupport.h"

namespace quillon::atspi {

class Gate {
public:
  using Clock = std::chrono::steady_clock;

  // How long the first check of an application that was set aside may go unanswered before
  // another is sent, and the longest any check is waited for.
  static constexpr std::chrono::milliseconds retryInterval{2000};
  static constexpr std::chrono::milliseconds longestRetryInterval{32'000};
  // An application set aside again within this time after it answered again waits out a
  // hold-off before it is checked: the first one, and the longest.
  static constexpr std::chrono::seconds relapseWindow{10};
  static constexpr std::chrono::milliseconds firstHoldOff{1000};
  static constexpr std::chrono::milliseconds longestHoldOff{32'000};

  Gate() = default;
  Gate(const Gate&) = delete;
  Gate& operator=(const Gate&) = delete;

  // Runs on a later turn of the main loop, never inside a query, when an application that was
  // set aside answers again.
  std::function<void()> onAnsweringAgain;

  // Whether the element's application may be asked: it has not been set aside.
  bool askable(const Element& element) const;

  // Runs one libatspi query of the element's application; absent when the application is set
  // aside, and when the query ran into the bound, which sets the application aside. A query is
  // one call to the application, or two when libatspi first refreshes the element's states
  // (when it holds states for the element that it has not read since its cache was cleared, or
  // since a "focus:" event); an answered query can then take the bound or longer, and sets the
  // application aside until its check comes back, a moment later.
  template <class Query> auto ask(const Element& element, Query query) {
    using Result = decltype(query());
    if (!askable(element)) {
      return std::optional<Result>();
    }
    boundBlockingQueries(element.get());
    const auto start = Clock::now();
    Result result = query();
    if (Clock::now() - start >= callTimeout) {
      setAside(element);
      return std::optional<Result>();
    }
    return std::optional<Result>(std::move(result));
  }

  // An application that could not tell the outcome of a call in time: asked nothing more until
  // it answers again.
  void setAside(const Element& element);

  // An event came from the element's application: if it is set aside, it is checked at once.
  void heardFrom(const Element& element);

private:
  struct SetAside {
    Element element; // the one whose query went unanswered, and which the check asks again
    std::chrono::milliseconds wait = retryInterval;
    Clock::time_point sentAt;
    std::unique_ptr<PendingCall> check;
    bool holdingOff = false;
  };
  // When an application last answered again, and the hold-off it was last given.
  struct Recovery {
    Clock::time_point answeredAt;
    std::chrono::milliseconds holdOff{0};
  };

  void check(const std::string& application);
  void replied(const std::string& application, DBusMessage* reply);
  void answered(const std::string& application);

  // Applications set aside, by their names on the bus.
  std::map<std::string, SetAside> setAside_;
  std::map<std::string, Recovery> recoveries_;
  // The context of the hold-offs and of the notices posted to the main loop.
  QObject context_;
};

} // namespace quillon::atspi
