/*
 * Follows the keymap of a Wayland seat's keyboard and answers whether the compositor's current
 * layout can type a keysym. Events drive it: the seat's capabilities create or drop the keyboard,
 * its keymap event fills the table of keysyms, and its modifiers and leave events set or clear the
 * active layout. Queries send nothing to the compositor; they read what the last dispatched events
 * left in the shared state, so the answer stays unknown until the event loop has delivered a
 * keymap. Compiling the text and deciding on a keysym are free functions that need no connection.
 */
#include "Quillon/platform/linux/SeatKeymap.h"

#include <sys/mman.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <string_view>

#include "Quillon/platform/linux/PlatformLog.h"
#include "Quillon/platform/linux/WaylandConnection.h"
#include "TesselCore/base/FileDescriptor.h"

namespace quillon {
namespace {

// wl_seat 5 has all that is used here: the keyboard's release request came with 3, the seat's
// with 5.
constexpr std::uint32_t seatVersion = 5;
constexpr std::uint32_t keyboardReleaseVersion = 3;
constexpr std::uint32_t seatReleaseVersion = 5;

using Context = std::unique_ptr<xkb_context, decltype(&xkb_context_unref)>;
using Keymap = std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)>;

} // namespace

// Compiles the text with xkbcommon, then walks every layout, keycode and level and gathers the
// keysyms into one set per layout. The result holds plain numbers, so it outlives the text, the
// context and the keymap.
std::optional<LayoutKeysyms> keysymsByLayout(std::string_view keymapText) {
  // A keymap from a compositor is whole: it includes nothing from the system's XKB files.
  const Context context(xkb_context_new(static_cast<xkb_context_flags>(
                            XKB_CONTEXT_NO_DEFAULT_INCLUDES | XKB_CONTEXT_NO_ENVIRONMENT_NAMES)),
                        &xkb_context_unref);
  if (!context) {
    return std::nullopt;
  }
  // A text that does not compile is reported through the empty result, so xkbcommon's own messages
  // about it are kept out of the log.
  xkb_context_set_log_level(context.get(), XKB_LOG_LEVEL_CRITICAL);
  // The text a compositor sends ends with a NUL.
  keymapText = keymapText.substr(0, keymapText.find('\0'));
  // The length is passed along, so the text needs no terminator: without a NUL, find gives npos
  // and substr keeps the whole view.
  const Keymap keymap(xkb_keymap_new_from_buffer(context.get(), keymapText.data(),
                                                 keymapText.size(), XKB_KEYMAP_FORMAT_TEXT_V1,
                                                 XKB_KEYMAP_COMPILE_NO_FLAGS),
                      &xkb_keymap_unref);
  if (!keymap) {
    return std::nullopt;
  }
  LayoutKeysyms layouts(xkb_keymap_num_layouts(keymap.get()));
  const xkb_keycode_t lastKeycode = xkb_keymap_max_keycode(keymap.get());
  for (xkb_layout_index_t layout = 0; layout < layouts.size(); ++layout) {
    for (xkb_keycode_t keycode = xkb_keymap_min_keycode(keymap.get()); keycode <= lastKeycode;
         ++keycode) {
      // A key with fewer layouts brings the index back into its range, as typing does.
      const xkb_level_index_t levels = xkb_keymap_num_levels_for_key(keymap.get(), keycode, layout);
      for (xkb_level_index_t level = 0; level < levels; ++level) {
        const xkb_keysym_t* keysyms = nullptr;
        const int count =
            xkb_keymap_key_get_syms_by_level(keymap.get(), keycode, layout, level, &keysyms);
        // A count of zero or less inserts nothing: the range is then empty, even while the pointer
        // is still null.
        layouts[layout].insert(keysyms, keysyms + std::max(count, 0));
      }
    }
  }
  return layouts;
}

std::optional<bool> layoutsHold(const LayoutKeysyms& layouts, unsigned long keysym,
                                std::optional<std::uint32_t> activeLayout) {
  // With two layouts, index 3 gives 3 % 2 = 1, the second layout. The check for emptiness keeps
  // the modulo from dividing by zero.
  if (activeLayout && !layouts.empty()) {
    return layouts[*activeLayout % layouts.size()].contains(keysym);
  }
  const auto holding = std::ranges::count_if(
      layouts, [keysym](const auto& keysyms) { return keysyms.contains(keysym); });
  // Of two layouts, 0 holding gives false, 2 give true and 1 falls through to unknown. With no
  // layouts both conditions are met, and holding != 0 makes the answer false.
  if (holding == 0 || static_cast<std::size_t>(holding) == layouts.size()) {
    return holding != 0;
  }
  return std::nullopt;
}

namespace {

// Releases the seat or its keyboard where its version has the request, else destroys it.
void endSeat(wl_seat* seat) {
  // A request newer than the object's bound version is a protocol error, which would end the whole
  // connection.
  if (wl_seat_get_version(seat) >= seatReleaseVersion) {
    wl_seat_release(seat);
  } else {
    wl_seat_destroy(seat);
  }
}

void endKeyboard(wl_keyboard* keyboard) {
  if (wl_keyboard_get_version(keyboard) >= keyboardReleaseVersion) {
    wl_keyboard_release(keyboard);
  } else {
    wl_keyboard_destroy(keyboard);
  }
}

} // namespace

// Listeners get this object's address as their data, so it must stay in one place while the
// connection lives. Members are destroyed in reverse order: the keyboard and the seat go before
// the connection they belong to.
struct SeatKeymap::State {
  WaylandConnection connection;
  WaylandObject<wl_seat> seat;
  WaylandObject<wl_keyboard> keyboard;

  // Absent until the seat's keyboard sent one that compiled.
  std::optional<LayoutKeysyms> layouts;
  // Known only while a surface of this client has the keyboard focus.
  std::optional<std::uint32_t> activeLayout;

  explicit State(const std::string& displayName) : connection(displayName, "the keyboard layout") {}

  // Both go together, since the index only has meaning within the keymap it was reported for.
  void forgetKeymap() {
    layouts.reset();
    activeLayout.reset();
  }

  void dropKeyboard() {
    keyboard.reset();
    forgetKeymap();
  }

  // The old keymap is forgotten first, so each early return below leaves the layout unknown
  // instead of stale.
  void takeKeymap(std::uint32_t format, tessel::FileDescriptor descriptor, std::uint32_t size) {
    forgetKeymap();
    if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || size == 0) {
      qCInfo(platformLog, "The seat's keyboard has no XKB keymap: its layout is not known");
      return;
    }
    // Private, and only read: the compositor may hand every client the same file.
    void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, descriptor.get(), 0);
    if (text == MAP_FAILED) {
      qCWarning(platformLog, "The seat's keymap could not be read: its layout is not known");
      return;
    }
    // The view points into the mapping, which may be unmapped right after because the sets hold
    // copies.
    layouts = keysymsByLayout(std::string_view(static_cast<const char*>(text), size));
    munmap(text, size);
    if (!layouts) {
      qCWarning(platformLog, "The seat's keymap did not compile: its layout is not known");
    } else {
      qCInfo(platformLog, "The seat's keymap has %zu layout(s)", layouts->size());
    }
  }

  static State& of(void* data) { return *static_cast<State*>(data); }

  static void capabilities(void* data, wl_seat* seat, std::uint32_t capabilities) {
    State& state = of(data);
    const bool hasKeyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    // The event can come again with the keyboard bit still set; the existing keyboard and its
    // keymap are then kept.
    if (hasKeyboard && !state.keyboard) {
      // Static because libwayland keeps the pointer and does not copy the table. Events that are
      // of no use here still need a handler, since libwayland aborts on an empty slot.
      static const wl_keyboard_listener keyboardListener = {&State::keymap,    &State::enter,
                                                            &State::leave,     &State::key,
                                                            &State::modifiers, &State::repeatInfo};
      state.keyboard = state.connection.own(wl_seat_get_keyboard(seat), &endKeyboard);
      wl_keyboard_add_listener(state.keyboard.get(), &keyboardListener, &state);
    } else if (!hasKeyboard) {
      state.dropKeyboard();
    }
  }

  static void seatNamed(void*, wl_seat*, const char*) {}

  static void keymap(void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd,
                     std::uint32_t size) {
    of(data).takeKeymap(format, tessel::FileDescriptor(fd), size);
  }

  static void enter(void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {}

  // Without focus no further modifiers events tell of layout switches, so the last index could
  // become wrong.
  static void leave(void* data, wl_keyboard*, std::uint32_t, wl_surface*) {
    of(data).activeLayout.reset();
  }

  static void key(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {
  }

  static void modifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t,
                        std::uint32_t, std::uint32_t group) {
    of(data).activeLayout = group;
  }

  static void repeatInfo(void*, wl_keyboard*, std::int32_t, std::int32_t) {}
};

SeatKeymap::SeatKeymap(const std::string& displayName)
    : state_(std::make_unique<State>(displayName)) {
  State& state = *state_;
  if (!state.connection.isConnected()) {
    qCInfo(platformLog, "No Wayland compositor: the keyboard layout is not known");
    return;
  }
  state.seat = state.connection.bind(&wl_seat_interface, seatVersion, &endSeat);
  if (!state.seat) {
    qCInfo(platformLog, "The Wayland compositor offers no seat: the keyboard layout is not known");
    return;
  }
  static const wl_seat_listener seatListener = {&State::capabilities, &State::seatNamed};
  wl_seat_add_listener(state.seat.get(), &seatListener, &state);
  // The keyboard and its keymap arrive on the loop; the requests that listeners make go out
  // once the events are dispatched.
  state.connection.setOnDispatched([&state] { state.connection.flush(); });
  // Sends the bind request now; the compositor announces the seat's capabilities only after
  // receiving it.
  state.connection.flush();
}

// Defaulted here, where State is a complete type, as unique_ptr needs for deleting it.
SeatKeymap::~SeatKeymap() = default;

bool SeatKeymap::isConnected() const {
  return state_->connection.isConnected();
}

std::optional<bool> SeatKeymap::holds(unsigned long keysym) const {
  // The table is not cleared when the connection ends, so the connection is checked too.
  if (!isConnected() || !state_->layouts) {
    return std::nullopt;
  }
  return layoutsHold(*state_->layouts, keysym, state_->activeLayout);
}

} // namespace quillon
