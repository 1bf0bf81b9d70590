/*
 * Synthesizes keyboard and pointer events over one X connection that lasts as long as the object.
 * The constructor connects and looks up the two Xvfb devices by name, and what it finds is shared
 * by the methods that follow. user() and userKey() send through those devices, while xtest() names
 * no device and so works without them. Each sender ends in XSync, so the server has processed the
 * events when the call returns. enter() and leave() are built on userKey() and belong in pairs;
 * modifiers() reads back the resulting state.
 */
#include "Quillon/testing/X11InputSource.h"

#include <cstring>

// Xlib defines None, Status, KeyPress… as macros: after every C++ header.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace quillon::harness {
namespace {

constexpr unsigned firstButton = 1;
// A key that every keymap has; which one does not matter to the monitor.
constexpr unsigned anyKeycode = 38;

} // namespace

// Defined here so that the header needs no Xlib include and spares its users the macros. A null
// pointer means not connected or not found.
struct InputSource::Devices {
  Display* display = nullptr;
  XDevice* keyboard = nullptr;
  XDevice* mouse = nullptr;
};

InputSource::InputSource(const std::string& display) : devices_(std::make_unique<Devices>()) {
  devices_->display = XOpenDisplay(display.c_str());
  if (devices_->display == nullptr) {
    return;
  }
  int count = 0;
  XDeviceInfo* devices = XListInputDevices(devices_->display, &count);
  for (int index = 0; index < count; ++index) {
    // Exact names of the server's own devices: on a server without them both pointers stay null
    // and hasUserDevices() is false.
    if (std::strcmp(devices[index].name, "Xvfb keyboard") == 0) {
      devices_->keyboard = XOpenDevice(devices_->display, devices[index].id);
    } else if (std::strcmp(devices[index].name, "Xvfb mouse") == 0) {
      devices_->mouse = XOpenDevice(devices_->display, devices[index].id);
    }
  }
  XFreeDeviceList(devices);
}

InputSource::~InputSource() {
  if (devices_->display != nullptr) {
    // Closing a device is a request to the server, so it comes before the connection closes.
    for (XDevice* device : {devices_->keyboard, devices_->mouse}) {
      if (device != nullptr) {
        XCloseDevice(devices_->display, device);
      }
    }
    XCloseDisplay(devices_->display);
  }
}

bool InputSource::hasUserDevices() const {
  return devices_->keyboard != nullptr && devices_->mouse != nullptr;
}

// Requires hasUserDevices().
void InputSource::user(Kind kind) {
  Display* display = devices_->display;
  switch (kind) {
  case Kind::keyPress:
    XTestFakeDeviceKeyEvent(display, devices_->keyboard, anyKeycode, True, nullptr, 0, CurrentTime);
    XTestFakeDeviceKeyEvent(display, devices_->keyboard, anyKeycode, False, nullptr, 0,
                            CurrentTime);
    break;
  case Kind::buttonPress:
    XTestFakeDeviceButtonEvent(display, devices_->mouse, firstButton, True, nullptr, 0,
                               CurrentTime);
    XTestFakeDeviceButtonEvent(display, devices_->mouse, firstButton, False, nullptr, 0,
                               CurrentTime);
    break;
  case Kind::motion: {
    // Absolute x and y: the first motion goes to 17, 24 and the next to 31, 38.
    int position[] = {nextPosition(), nextPosition()};
    XTestFakeDeviceMotionEvent(display, devices_->mouse, False, 0, position, 2, CurrentTime);
    break;
  }
  }
  XSync(display, False);
}

bool InputSource::userKey(unsigned long keysym, bool down) {
  Display* display = devices_->display;
  const KeyCode keycode = XKeysymToKeycode(display, keysym);
  // XKeysymToKeycode gives 0 for a keysym the keymap lacks.
  if (keycode == 0 || devices_->keyboard == nullptr) {
    return false;
  }
  XTestFakeDeviceKeyEvent(display, devices_->keyboard, keycode, down ? True : False, nullptr, 0,
                          CurrentTime);
  XSync(display, False);
  return true;
}

InputSource::Modifiers InputSource::modifiers() const {
  XkbStateRec state{};
  XkbGetState(devices_->display, XkbUseCoreKbd, &state);
  // Bit masks: with Shift held and Caps Lock on, usually held is 1 (ShiftMask) and locked is 2
  // (LockMask).
  return {state.base_mods, state.locked_mods};
}

const std::array<InputSource::KeyboardState, 4> InputSource::keyboardStates = {{
    {"nothing held or locked", false, false},
    {"Shift held", true, false},
    {"Caps Lock on", false, true},
    {"Shift held and Caps Lock on", true, true},
}};

bool InputSource::enter(const KeyboardState& state) {
  // A press and release toggles Caps Lock, so it must be off beforehand. It comes before Shift
  // goes down, and leave() undoes the two in reverse.
  if (state.capsLockOn && !(userKey(XK_Caps_Lock, true) && userKey(XK_Caps_Lock, false))) {
    return false;
  }
  return !state.shiftHeld || userKey(XK_Shift_L, true);
}

void InputSource::leave(const KeyboardState& state) {
  if (state.shiftHeld) {
    userKey(XK_Shift_L, false);
  }
  if (state.capsLockOn) {
    userKey(XK_Caps_Lock, true);
    userKey(XK_Caps_Lock, false);
  }
}

void InputSource::xtest(Kind kind) {
  Display* display = devices_->display;
  switch (kind) {
  case Kind::keyPress:
    XTestFakeKeyEvent(display, anyKeycode, True, CurrentTime);
    XTestFakeKeyEvent(display, anyKeycode, False, CurrentTime);
    break;
  case Kind::buttonPress:
    XTestFakeButtonEvent(display, firstButton, True, CurrentTime);
    XTestFakeButtonEvent(display, firstButton, False, CurrentTime);
    break;
  case Kind::motion:
    // Shares its position counter with user(), so alternating between the two still moves the
    // pointer each time.
    XTestFakeMotionEvent(display, 0, nextPosition(), nextPosition(), CurrentTime);
    break;
  }
  XSync(display, False);
}

} // namespace quillon::harness
