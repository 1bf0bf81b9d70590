#pragma once
// The queries to applications on the accessibility bus, and the applications that are not asked
// for now. A query blocks the main loop, phones and all, until its application answers or the
// bound (callTimeout) passes. An application that lets a query run into the bound is set aside:
// it costs the bound once, and is asked nothing until it answers again. Whether it does is found
// out by a call that nothing waits for (PendingCall), one at a time: while none is answered,
// another follows after retryInterval, then after twice as long, up to longestRetryInterval. The
// application answers the one still awaited as soon as it runs again; an event from it shows
// that too.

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
  // How long the first check of an application that was set aside may go unanswered before
  // another is sent, and the longest any check is waited for.
  static constexpr std::chrono::milliseconds retryInterval{2000};
  static constexpr std::chrono::milliseconds longestRetryInterval{32'000};

  // Runs on the main loop when an application that was set aside answers again.
  std::function<void()> onAnsweringAgain;

  // Whether the element's application may be asked: it has not been set aside.
  bool askable(const Element& element) const;

  // Runs one libatspi query of the element's application; absent when the application is set
  // aside, and when the query ran into the bound, which sets the application aside. One query
  // is one call to the application, or two when libatspi first refreshes the element's states
  // (which it does when it holds states for the element that it did not read with the element's
  // last state query); an answered query can then take the bound or longer and sets the
  // application aside until its check comes back, a moment later.
  template <class Query> auto ask(const Element& element, Query query) {
    using Result = decltype(query());
    if (!askable(element)) {
      return std::optional<Result>();
    }
    const auto start = std::chrono::steady_clock::now();
    Result result = query();
    if (std::chrono::steady_clock::now() - start >= callTimeout) {
      setAside(element);
      return std::optional<Result>();
    }
    return std::optional<Result>(std::move(result));
  }

  // An application that could not tell the outcome of a call in time: asked nothing more until
  // it answers again.
  void setAside(const Element& element);

  // An event came from the element's application: it runs, and may be asked again.
  void heardFrom(const Element& element);

private:
  struct SetAside {
    Element element; // the one whose query went unanswered, and which the check asks again
    std::chrono::milliseconds wait = retryInterval;
    std::unique_ptr<PendingCall> check;
  };

  void check(const std::string& application);
  void answered(const std::string& application);

  // Applications set aside, by their names on the bus.
  std::map<std::string, SetAside> setAside_;
};

} // namespace quillon::atspi
