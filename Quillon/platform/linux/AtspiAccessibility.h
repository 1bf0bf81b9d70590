#pragma once
// The desktop's accessibility layer through AT-SPI: the focused element, the front application
// and notices of both. AT-SPI has no "focused element" query, so focus and the active window
// are tracked from events and checked again before every use; when the tracked element has
// lost the focus (or its application is gone), the focus is found again by walking the active
// window's tree. An application that takes the focus counts as the front one, also when its
// window's activation was never heard of: a toolkit whose accessible objects come after the window
// became active (gedit started after this app) sends no event for it, and its focus would not be
// followed. Everything runs on the main loop: libatspi's D-Bus sources sit on GLib's
// default context, which Qt's event dispatcher serves. Every failing query counts as absence.
//
// A query blocks the main loop, phones and all, until the application answers, so every query
// goes through one atspi::Gate: no application holds up the loop longer than atspi::callTimeout,
// and one that lets a query run into its bound is asked nothing more until it answers again (its
// fields are not ready meanwhile; the focus observer is told when it answers). This app itself,
// which could only answer from the loop that waits, is never asked.
//
// Events alone would miss a focus taken as this app starts (see defaultLateLooks): for a while
// after the listener is registered, the front application is looked for again.

#include <array>
#include <chrono>
#include <memory>
#include <span>

#include "Quillon/platform/Accessibility.h"

// libatspi's element type (AtspiAccessible), named here without its headers.
struct _AtspiAccessible;

namespace quillon {

namespace atspi {
template <typename T> class Ref;
class Gate;
} // namespace atspi

class AtspiAccessibility final : public Accessibility {
public:
  // The longest the check of the accessibility bus may block the main loop.
  static constexpr int busProbeTimeoutMs = 3000;
  // How long after a failed connection the next query tries again.
  static constexpr std::chrono::seconds reconnectInterval{5};
  // Bounds of the walk that looks for the focused element: elements visited, and depth.
  static constexpr int walkElementLimit = 5000;
  static constexpr int walkDepthLimit = 40;
  // When, after the listener is registered, the front application is looked for again (and
  // reported as a switch to it): applications send events only for listeners they know of, and
  // learn of a new one on their own loop. One that is busy as this app starts (loading a long
  // document, starting itself) may take the focus after the first look and before it knows of
  // the listener, and then never tells.
  static constexpr std::array<std::chrono::milliseconds, 6> defaultLateLooks = {
      std::chrono::milliseconds{500},  std::chrono::milliseconds{1000},
      std::chrono::milliseconds{2000}, std::chrono::milliseconds{4000},
      std::chrono::milliseconds{8000}, std::chrono::milliseconds{16'000}};

  // Connects when the accessibility bus answers; otherwise every query is absent until a later
  // query finds it. After connecting, the front application is looked for again at each of
  // `lateLooks`.
  explicit AtspiAccessibility(
      std::span<const std::chrono::milliseconds> lateLooks = defaultLateLooks);
  ~AtspiAccessibility() override;
  AtspiAccessibility(const AtspiAccessibility&) = delete;
  AtspiAccessibility& operator=(const AtspiAccessibility&) = delete;

  // Whether the accessibility bus is reachable and events are being tracked.
  bool connected();

  std::optional<FocusedElement> focusedElement() override;
  std::string whyNoFocusedElement() const override;
  std::optional<ProcessId> frontmostProcess() override;
  void watchApplicationSwitches(std::function<void(std::optional<ProcessId>)> onActivate) override;
  bool observeFocus(ProcessId process, std::function<void()> onFocusChange) override;
  void stopObservingFocus() override;

  // The element that has the focus now, checked afresh; empty when there is none. For the text
  // insertion, which works on the element itself.
  atspi::Ref<::_AtspiAccessible> focusedAtspiElement();
  // The element that had the focus when it was last checked or a focus event last named it,
  // without asking its application; empty when none.
  atspi::Ref<::_AtspiAccessible> knownFocus() const;
  // The gate through which every query of an application goes, the text insertion's included.
  atspi::Gate& gate();

private:
  struct State;
  std::unique_ptr<State> state_;
};

} // namespace quillon
