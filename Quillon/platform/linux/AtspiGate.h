#pragma once
// The queries to applications on the accessibility bus, and the applications that are not asked
// for now. A query blocks the main loop, phones and all, until its application answers or its
// allowance passes. Each application's answers may hold up the loop for callTimeout in all within
// any queryWindow, each counting what it took beyond quickAnswer: a query is allowed what is left,
// so that a phone waits that long at most for an application that stops answering or answers
// every query late, however late and however many queries a message makes. An application whose
// query runs out of its allowance is set aside: it is asked nothing until it answers again.
//
// quickAnswer is what an application with a free loop may take: such an application answers in a
// millisecond or less, a few at most on a loaded machine, and a text makes about twenty queries,
// some dozens a second when texts come back to back; counted in full, those would add up to the
// bound within a second.
//
// Whether it does is found out by checks that nothing waits for (PendingCall), the first sent as
// the application is set aside; it counts as answering again once a check comes back promptly.
// A check not answered is followed by another once it times out, after retryInterval, then after
// twice as long, up to longestRetryInterval; one answered late, at once. An event from the
// application sends a check at once.
//
// An application set aside again soon after it answered again (it lags, answering between busy
// spells) must answer its checks promptly for a while before it counts as answering again, a
// little longer at each relapse, up to longestSteady: one that answers only in moments between
// busy spells stays set aside rather than being asked into its next spell, and one that answers
// for good is asked again within longestSteady.

#include <QObject>
#include <chrono>
#include <deque>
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

  // The part of each answer that counts against nothing.
  static constexpr std::chrono::milliseconds quickAnswer{5};
  // A check answered within this time finds the application's loop free.
  static constexpr std::chrono::milliseconds promptAnswer{100};
  // The stretch within which an application's answers may hold up the loop for callTimeout in
  // all.
  static constexpr std::chrono::seconds queryWindow{1};
  // How long the first check of an application that was set aside may go unanswered before
  // another is sent, and the longest any check is waited for.
  static constexpr std::chrono::milliseconds retryInterval{2000};
  static constexpr std::chrono::milliseconds longestRetryInterval{32'000};
  // An application set aside again within this time after it answered again must keep answering
  // promptly, checked this often, for the first time given here, twice as long at each further
  // relapse, and at most the longest.
  static constexpr std::chrono::seconds relapseWindow{10};
  static constexpr std::chrono::milliseconds steadyCheckInterval{100};
  static constexpr std::chrono::milliseconds firstSteadyTime{250};
  static constexpr std::chrono::milliseconds longestSteadyTime{1000};

  Gate() = default;
  Gate(const Gate&) = delete;
  Gate& operator=(const Gate&) = delete;

  // Runs on a later turn of the main loop, never inside a query, when an application that was
  // set aside answers again.
  std::function<void()> onAnsweringAgain;

  // Whether the element's application may be asked: it has not been set aside.
  bool askable(const Element& element) const;

  // Runs one libatspi query of the element's application; absent when the application is set
  // aside, and when the query ran out of its allowance, which sets the application aside. A
  // query is one call to the application, or two when libatspi first refreshes the element's
  // states (when it holds states for the element that it has not read since its cache was
  // cleared, or since a "focus:" event); each call is allowed the query's allowance.
  template <class Query> auto ask(const Element& element, Query query) {
    using Result = decltype(query());
    const auto allowance = startQuery(element);
    if (!allowance) {
      return std::optional<Result>();
    }
    const auto start = Clock::now();
    Result result = query();
    if (!finishQuery(element, *allowance, Clock::now() - start)) {
      return std::optional<Result>();
    }
    return std::optional<Result>(std::move(result));
  }

  // How long the query under way may block: the bound of a call that the query makes itself
  // rather than through libatspi.
  std::chrono::milliseconds allowance() const { return allowance_; }

  // An application that could not tell the outcome of a call in time: asked nothing more until
  // it answers again.
  void setAside(const Element& element);

  // An event came from the element's application: if it is set aside, it is checked at once.
  void heardFrom(const Element& element);

private:
  struct Allowance {
    std::string application;
    std::chrono::milliseconds time;
  };
  struct SetAside {
    Element element; // the one whose query went unanswered, and which the checks ask again
    std::chrono::milliseconds wait = retryInterval;
    Clock::time_point sentAt;
    std::unique_ptr<PendingCall> check; // null between the checks of a steady stretch
    // Since when the checks have come back promptly, and for how long they must.
    std::optional<Clock::time_point> promptSince;
    std::chrono::milliseconds steadyTime{0};
  };
  // When an application last answered again, and the steady time it was last given.
  struct Recovery {
    Clock::time_point answeredAt;
    std::chrono::milliseconds steadyTime{0};
  };
  // An answer that counts: when it came, and how long it took beyond quickAnswer.
  struct LateAnswer {
    Clock::time_point at;
    Clock::duration late;
  };

  // What the query of the element may take; absent when its application is not to be asked.
  std::optional<Allowance> startQuery(const Element& element);
  // Counts what the query took; false when it ran out of its allowance.
  bool finishQuery(const Element& element, const Allowance& allowance, Clock::duration took);

  void check(const std::string& application);
  void replied(const std::string& application, DBusMessage* reply);
  void answered(const std::string& application);

  // Applications set aside, by their names on the bus.
  std::map<std::string, SetAside> setAside_;
  std::map<std::string, Recovery> recoveries_;
  // The answers that count within the last queryWindow, by application.
  std::map<std::string, std::deque<LateAnswer>> lateAnswers_;
  std::chrono::milliseconds allowance_ = callTimeout;
  // The context of the steady stretches' checks and of the notices posted to the main loop.
  QObject context_;
};

} // namespace quillon::atspi
