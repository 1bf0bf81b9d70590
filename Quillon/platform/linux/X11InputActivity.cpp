#include "Quillon/platform/linux/X11InputActivity.h"

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/scrnsaver.h>

#include <algorithm>
#include <array>
#include <set>
#include <utility>

namespace quillon {
namespace {

constexpr double millisecondsPerSecond = 1000.0;

// Raw events arrive for every input whichever window has the focus or grabs the device; version
// 2.1 is the first to deliver them to every client that selects them on the root window.
constexpr int xiMajorVersion = 2;
constexpr int xiMinorVersion = 2;
constexpr int xiMinorVersionForRawEventsToAll = 1;

// A click, a key press or a pointer movement: the same three the readiness rule wakes up on.
constexpr std::array monitoredRawEvents = {XI_RawKeyPress, XI_RawButtonPress, XI_RawMotion};

constexpr std::string_view xtestKeyboardSuffix = " XTEST keyboard";
constexpr std::string_view xtestPointerSuffix = " XTEST pointer";

} // namespace

struct X11InputActivity::State {
  Display* display = nullptr;
  bool hasScreenSaver = false;
  int xinputOpcode = -1; // -1: no usable XInput2, the monitor never fires
  std::unique_ptr<QSocketNotifier> notifier;
  std::set<int> xtestDevices;
  std::function<void()> onInput;
  bool monitoring = false;

  bool hasXInput() const { return display != nullptr && xinputOpcode >= 0; }

  void selectRawEvents(bool selected) {
    std::array<unsigned char, XIMaskLen(XI_LASTEVENT)> bits{};
    if (selected) {
      for (const int type : monitoredRawEvents) {
        XISetMask(bits.data(), type);
      }
    }
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(bits.size()), bits.data()};
    XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
  }

  // Looked up at each installation rather than once: a master device added since (a second
  // seat, a remote desktop) brings XTEST devices of its own.
  void findXTestDevices() {
    xtestDevices.clear();
    int count = 0;
    XIDeviceInfo* devices = XIQueryDevice(display, XIAllDevices, &count);
    for (int index = 0; index < count; ++index) {
      if (devices[index].name != nullptr && isXTestDeviceName(devices[index].name)) {
        xtestDevices.insert(devices[index].deviceid);
      }
    }
    XIFreeDeviceInfo(devices);
  }

  // Reads every event the connection has, then fires the monitor once if one of them came from
  // a device other than an XTEST one. Draining first means a monitor that the handler installs
  // again starts with an empty queue rather than with input from before it existed.
  void drain() {
    bool userInput = false;
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      XGenericEventCookie& cookie = event.xcookie;
      if (cookie.type != GenericEvent || cookie.extension != xinputOpcode ||
          !XGetEventData(display, &cookie)) {
        continue; // MappingNotify and the like: every client gets them, none matter here
      }
      const auto* raw = static_cast<const XIRawEvent*>(cookie.data);
      const bool monitored = std::find(monitoredRawEvents.begin(), monitoredRawEvents.end(),
                                       cookie.evtype) != monitoredRawEvents.end();
      if (monitoring && monitored && !xtestDevices.contains(raw->sourceid)) {
        userInput = true;
      }
      XFreeEventData(display, &cookie);
    }
    if (userInput && monitoring) {
      auto handler = std::move(onInput);
      stopMonitoring();
      // Last: the handler may install a new monitor or even destroy this object.
      handler();
    }
  }

  // A round trip reads whatever arrived before its reply into Xlib's queue, where the socket
  // notifier cannot see it; such events are drained on the next turn of the loop instead of
  // waiting for more to arrive.
  void drainQueuedAfterRoundTrip() {
    if (XEventsQueued(display, QueuedAlready) > 0) {
      QTimer::singleShot(0, notifier.get(), [this] { drain(); });
    }
  }

  void stopMonitoring() {
    onInput = nullptr;
    if (monitoring && hasXInput()) {
      selectRawEvents(false);
      XFlush(display);
    }
    monitoring = false;
  }
};

X11InputActivity::X11InputActivity(const std::string& displayName)
    : state_(std::make_unique<State>()) {
  state_->display = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
  Display* display = state_->display;
  if (display == nullptr) {
    return;
  }
  int eventBase = 0;
  int errorBase = 0;
  state_->hasScreenSaver = XScreenSaverQueryExtension(display, &eventBase, &errorBase) != 0;

  int opcode = 0;
  if (XQueryExtension(display, "XInputExtension", &opcode, &eventBase, &errorBase)) {
    int major = xiMajorVersion;
    int minor = xiMinorVersion;
    if (XIQueryVersion(display, &major, &minor) == Success &&
        (major > xiMajorVersion ||
         (major == xiMajorVersion && minor >= xiMinorVersionForRawEventsToAll))) {
      state_->xinputOpcode = opcode;
    }
  }
  // Raw events are selected only while a monitor is installed; between monitors the connection
  // still receives what every client gets (keymap changes) and drains it.
  state_->notifier =
      std::make_unique<QSocketNotifier>(ConnectionNumber(display), QSocketNotifier::Read);
  QObject::connect(state_->notifier.get(), &QSocketNotifier::activated,
                   [state = state_.get()] { state->drain(); });
}

X11InputActivity::~X11InputActivity() {
  state_->notifier.reset();
  if (state_->display != nullptr) {
    XCloseDisplay(state_->display);
  }
}

bool X11InputActivity::isConnected() const {
  return state_->display != nullptr;
}

double X11InputActivity::secondsSinceLastInput() {
  if (state_->display == nullptr || !state_->hasScreenSaver) {
    return unknownIdleSeconds;
  }
  XScreenSaverInfo* info = XScreenSaverAllocInfo();
  if (info == nullptr) {
    return unknownIdleSeconds;
  }
  double seconds = unknownIdleSeconds;
  if (XScreenSaverQueryInfo(state_->display, DefaultRootWindow(state_->display), info) != 0) {
    seconds = static_cast<double>(info->idle) / millisecondsPerSecond;
  }
  XFree(info);
  state_->drainQueuedAfterRoundTrip();
  return seconds;
}

void X11InputActivity::installNextInputMonitor(std::function<void()> onInput) {
  State& state = *state_;
  state.onInput = std::move(onInput);
  if (!state.hasXInput()) {
    state.monitoring = true; // installed, and never fires
    return;
  }
  if (!state.monitoring) {
    // Drop whatever the queue holds from an earlier monitor: only input from now on counts.
    XSync(state.display, True);
    state.findXTestDevices();
    state.selectRawEvents(true);
    // Waits until the server has the selection: input that another client causes after this
    // returns is seen, whichever client's request the server happens to read first.
    XSync(state.display, False);
    state.drainQueuedAfterRoundTrip();
  }
  state.monitoring = true;
}

void X11InputActivity::removeNextInputMonitor() {
  state_->stopMonitoring();
}

bool X11InputActivity::hasNextInputMonitor() const {
  return state_->monitoring;
}

bool X11InputActivity::isXTestDeviceName(std::string_view name) {
  return name.ends_with(xtestKeyboardSuffix) || name.ends_with(xtestPointerSuffix);
}

} // namespace quillon
