#pragma once
// What the readiness watcher needs of the desktop's accessibility layer: the focused element,
// the front application, and notices when either changes.

#include <functional>
#include <optional>
#include <string>

namespace quillon {

// The element that has the keyboard focus, as the readiness rule sees it.
struct FocusedElement {
  // The role in the relay's vocabulary ("AXTextField", "AXTextArea", "AXComboBox",
  // "AXSearchField", or another "AX…" name); absent when the element reports none.
  std::optional<std::string> role;
  // Whether the element's value can be set (it takes text).
  bool valueSettable = false;
};

class Accessibility {
public:
  using ProcessId = int;

  virtual ~Accessibility() = default;

  // The focused element of the front application; absent when there is none or the query
  // fails.
  virtual std::optional<FocusedElement> focusedElement() = 0;
  // Why the last focusedElement() found none, in words and counts for the log, never in what
  // any element says.
  virtual std::string whyNoFocusedElement() const = 0;
  // The process of the front application; absent when there is none.
  virtual std::optional<ProcessId> frontmostProcess() = 0;
  // Calls `onActivate` on the main loop with the process of each application that becomes
  // the front one (absent when it cannot be told).
  virtual void
  watchApplicationSwitches(std::function<void(std::optional<ProcessId>)> onActivate) = 0;
  // Calls `onFocusChange` on the main loop when the focused element or window of the process
  // changes; replaces any earlier observation. False when the process cannot be observed.
  virtual bool observeFocus(ProcessId process, std::function<void()> onFocusChange) = 0;
  // Ends the current focus observation, if any.
  virtual void stopObservingFocus() = 0;
};

} // namespace quillon
