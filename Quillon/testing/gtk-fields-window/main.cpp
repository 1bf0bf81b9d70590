// A GTK 3 window with the text fields the accessibility tests drive, beside the Qt fields window:
// GTK applications answer accessibility tools over a direct connection of their own (a socket
// that libatspi opens to each), Qt applications through the accessibility bus's daemon, and the
// tests try both. It has an entry "line", a text view "area" and a button "button", and takes
// commands on stdin, one a line, answering each on stdout. Offsets count characters (Unicode
// scalar values), as GTK does:
//   focus <field>                 gives the field the keyboard focus, as a click into it would,
//                                 also from another application's window -> "focused <field>"
//   set <field> <JSON string>     replaces the field's text                 -> "set <field>"
//   select <field> <start> <end>  selects a range                           -> "selected <field>"
//   caret <field> <offset>        moves the caret, clearing any selection   -> "caret <field>"
//   maxlength line <characters>   the longest text the entry takes (0: no limit)
//                                                                           -> "maxlength line"
//   dump                          {"line":…,"lineCaret":…,"lineReturns":…,"area":…,"areaCaret":…,
//                                  "focus":…}; lineReturns counts the Return keys the entry saw
//   busy <ms>                     answers "busy", then holds up its event loop for that long, as
//                                 a busy application does: nothing on the bus is answered
//   slow <ms> [say]               from now on holds up its loop for that long after each change
//                                 of a field's text, so that an edit made through the
//                                 accessibility bus is answered late -> "slow"; with "say" it
//                                 prints "editing" as each held change begins
//   lag <shortest ms> <longest ms> <every ms>
//                                 from now on holds up its loop every <every> ms for a time
//                                 drawn between the two, as an application that lags does; "lag 0"
//                                 ends it -> "lag"
//   hold-calls <shortest ms> <longest ms>
//                                 from now on holds each call from accessibility tools for a time
//                                 drawn between the two before carrying it out, as an application
//                                 that answers every query late does ("hold-calls 0 0" ends it)
//                                 -> "hold-calls"
//   leave-after-edit              ends the process (an ordinary exit, status 0) right after the
//                                 next change of a field's text, before the edit is answered
//                                 -> "leave-after-edit"
//   quit
// It prints "ready" once the window is shown, active, and the entry has the focus.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dbus/dbus.h>
#include <dlfcn.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// How often the window looks whether it has become active after being shown.
constexpr guint readyPollMs = 20;

// How long each call from accessibility tools is held ("hold-calls").
struct CallHold {
  std::uniform_int_distribution<int> times{0, 0};
  std::mt19937 random{std::random_device()()};
};
CallHold& callHold() {
  static CallHold hold;
  return hold;
}

void answer(const std::string& line) {
  std::fputs(line.c_str(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// Blocks the event loop, as an application busy with something else does.
void holdUp(std::chrono::milliseconds delay) {
  if (delay.count() > 0) {
    std::this_thread::sleep_for(delay);
  }
}

class FieldsWindow {
public:
  FieldsWindow() {
    gtk_window_set_title(GTK_WINDOW(window_), "Quillon GTK fields");
    gtk_window_set_default_size(GTK_WINDOW(window_), 400, 300);
    auto* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_container_add(GTK_CONTAINER(window_), box);
    gtk_box_pack_start(GTK_BOX(box), line_, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), area_, TRUE, TRUE, 0);
    gtk_box_pack_start(GTK_BOX(box), button_, FALSE, FALSE, 0);
    for (auto [widget, name] : {std::pair{line_, "line"}, {area_, "area"}, {button_, "button"}}) {
      gtk_widget_set_name(widget, name);
      atk_object_set_name(gtk_widget_get_accessible(widget), name);
    }
    g_signal_connect(window_, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    g_signal_connect(line_, "activate", G_CALLBACK(+[](GtkEntry*, gpointer self) {
                       ++static_cast<FieldsWindow*>(self)->lineReturns_;
                     }),
                     this);
    g_signal_connect(line_, "changed", G_CALLBACK(&FieldsWindow::textChanged), this);
    g_signal_connect(buffer(), "changed", G_CALLBACK(&FieldsWindow::textChanged), this);
    gtk_widget_show_all(window_);
  }

  void run(const std::string& command) {
    std::istringstream words(command);
    std::string verb;
    std::string name;
    words >> verb >> name;
    if (verb == "dump") {
      dump();
    } else if (verb == "busy") {
      answer("busy");
      holdUp(std::chrono::milliseconds(std::atoi(name.c_str())));
    } else if (verb == "slow") {
      std::string say;
      words >> say;
      editDelay_ = std::chrono::milliseconds(std::atoi(name.c_str()));
      sayEdits_ = say == "say";
      answer("slow");
    } else if (verb == "lag") {
      int longest = 0;
      int every = 0;
      words >> longest >> every;
      lag(std::atoi(name.c_str()), longest, every);
      answer("lag");
    } else if (verb == "hold-calls") {
      int longest = 0;
      words >> longest;
      const int shortest = std::max(std::atoi(name.c_str()), 0);
      callHold().times = std::uniform_int_distribution<int>(shortest, std::max(longest, shortest));
      answer("hold-calls");
    } else if (verb == "leave-after-edit") {
      leaveAfterEdit_ = true;
      answer("leave-after-edit");
    } else if (verb == "quit") {
      gtk_main_quit();
    } else if (GtkWidget* field = widget(name)) {
      edit(verb, name, field, words, command);
    } else {
      answer("error " + command);
    }
  }

  // Announces readiness once the window has the focus: tests start only then.
  void announceWhenActive() {
    if (gtk_window_is_active(GTK_WINDOW(window_)) && gtk_widget_has_focus(line_)) {
      answer("ready");
      return;
    }
    takeFocus(line_);
    g_timeout_add(
        readyPollMs,
        +[](gpointer self) -> gboolean {
          static_cast<FieldsWindow*>(self)->announceWhenActive();
          return G_SOURCE_REMOVE;
        },
        this);
  }

private:
  static void textChanged(gpointer, gpointer self) {
    auto* window = static_cast<FieldsWindow*>(self);
    if (window->leaveAfterEdit_) {
      std::exit(EXIT_SUCCESS);
    }
    if (window->sayEdits_ && window->editDelay_.count() > 0) {
      answer("editing");
    }
    holdUp(window->editDelay_);
  }

  // The server gives the focus to the window at once: with no window manager on the test's
  // display, nobody else would.
  void takeFocus(GtkWidget* field) {
    GdkWindow* window = gtk_widget_get_window(window_);
    gdk_window_raise(window);
    XSetInputFocus(GDK_WINDOW_XDISPLAY(window), GDK_WINDOW_XID(window), RevertToParent,
                   CurrentTime);
    gdk_display_flush(gdk_window_get_display(window));
    gtk_widget_grab_focus(field);
  }

  GtkTextBuffer* buffer() const { return gtk_text_view_get_buffer(GTK_TEXT_VIEW(area_)); }

  GtkWidget* widget(const std::string& name) const {
    if (name == "line") {
      return line_;
    }
    if (name == "area") {
      return area_;
    }
    if (name == "button") {
      return button_;
    }
    return nullptr;
  }

  void edit(const std::string& verb, const std::string& name, GtkWidget* field,
            std::istringstream& words, const std::string& command) {
    if (verb == "focus") {
      takeFocus(field);
      answer("focused " + name);
    } else if (verb == "set" && field != button_) {
      const std::size_t textStart = command.find(' ', verb.size() + 1) + 1;
      const auto text = nlohmann::json::parse(command.substr(textStart), nullptr, false);
      const std::string value = text.is_string() ? text.get<std::string>() : std::string();
      if (field == line_) {
        gtk_entry_set_text(GTK_ENTRY(line_), value.c_str());
      } else {
        gtk_text_buffer_set_text(buffer(), value.c_str(), -1);
      }
      answer("set " + name);
    } else if ((verb == "select" || verb == "caret") && field != button_) {
      int start = 0;
      words >> start;
      int end = start;
      if (verb == "select") {
        words >> end;
      }
      if (field == line_) {
        gtk_editable_select_region(GTK_EDITABLE(line_), start, end);
      } else {
        GtkTextIter from;
        GtkTextIter to;
        gtk_text_buffer_get_iter_at_offset(buffer(), &from, start);
        gtk_text_buffer_get_iter_at_offset(buffer(), &to, end);
        gtk_text_buffer_select_range(buffer(), &to, &from);
      }
      answer((verb == "select" ? "selected " : "caret ") + name);
    } else if (verb == "maxlength" && field == line_) {
      int characters = 0;
      words >> characters;
      gtk_entry_set_max_length(GTK_ENTRY(line_), characters);
      answer("maxlength " + name);
    } else {
      answer("error " + command);
    }
  }

  void lag(int shortestMs, int longestMs, int everyMs) {
    if (lagSource_ != 0) {
      g_source_remove(lagSource_);
      lagSource_ = 0;
    }
    if (everyMs <= 0 || longestMs <= 0) {
      return;
    }
    lagTimes_ = std::uniform_int_distribution<int>(std::max(shortestMs, 0), longestMs);
    lagSource_ = g_timeout_add(
        static_cast<guint>(everyMs),
        +[](gpointer self) -> gboolean {
          auto* window = static_cast<FieldsWindow*>(self);
          holdUp(std::chrono::milliseconds(window->lagTimes_(window->random_)));
          return G_SOURCE_CONTINUE;
        },
        this);
  }

  void dump() const {
    GtkTextIter start;
    GtkTextIter end;
    gtk_text_buffer_get_bounds(buffer(), &start, &end);
    gchar* area = gtk_text_buffer_get_text(buffer(), &start, &end, FALSE);
    GtkTextIter caret;
    gtk_text_buffer_get_iter_at_mark(buffer(), &caret, gtk_text_buffer_get_insert(buffer()));
    std::string focus;
    for (GtkWidget* field : {line_, area_, button_}) {
      if (gtk_widget_has_focus(field)) {
        focus = gtk_widget_get_name(field);
      }
    }
    const nlohmann::json fields = {
        {"line", gtk_entry_get_text(GTK_ENTRY(line_))},
        {"lineCaret", gtk_editable_get_position(GTK_EDITABLE(line_))},
        {"lineReturns", lineReturns_},
        {"area", area},
        {"areaCaret", gtk_text_iter_get_offset(&caret)},
        {"focus", focus},
    };
    g_free(area);
    answer(fields.dump());
  }

  GtkWidget* window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWidget* line_ = gtk_entry_new();
  GtkWidget* area_ = gtk_text_view_new();
  GtkWidget* button_ = gtk_button_new_with_label("Button");
  int lineReturns_ = 0;
  std::chrono::milliseconds editDelay_{0};
  bool sayEdits_ = false;
  bool leaveAfterEdit_ = false;
  guint lagSource_ = 0;
  std::mt19937 random_{std::random_device()()};
  std::uniform_int_distribution<int> lagTimes_;
};

// Reads the commands from stdin as they come, on the window's loop.
gboolean readCommands(GIOChannel* input, GIOCondition, gpointer window) {
  static std::string pending;
  char chunk[4096];
  const ssize_t count = read(g_io_channel_unix_get_fd(input), chunk, sizeof chunk);
  if (count <= 0) {
    gtk_main_quit();
    return G_SOURCE_REMOVE;
  }
  pending.append(chunk, static_cast<std::size_t>(count));
  std::size_t end = 0;
  while ((end = pending.find('\n')) != std::string::npos) {
    const std::string command = pending.substr(0, end);
    pending.erase(0, end + 1);
    static_cast<FieldsWindow*>(window)->run(command);
  }
  return G_SOURCE_CONTINUE;
}

} // namespace

// The accessibility bridge reads its calls, on its direct connections and on the bus, from the
// window's loop, one message at each dispatch: this program's dispatch stands in for libdbus's,
// which the bridge's library calls, and holds each call before handing it on.
extern "C" DBusDispatchStatus dbus_connection_dispatch(DBusConnection* connection) {
  using Dispatch = DBusDispatchStatus (*)(DBusConnection*);
  static const auto dispatch = reinterpret_cast<Dispatch>(dlsym(RTLD_NEXT, __func__));
  if (CallHold& hold = callHold(); hold.times.max() > 0) {
    if (DBusMessage* next = dbus_connection_borrow_message(connection)) {
      const bool call = dbus_message_get_type(next) == DBUS_MESSAGE_TYPE_METHOD_CALL;
      dbus_connection_return_message(connection, next);
      if (call) {
        holdUp(std::chrono::milliseconds(hold.times(hold.random)));
      }
    }
  }
  return dispatch(connection);
}

// GTK and fontconfig keep what they load until the process ends, which the leak checker of a
// sanitised build reports, and then ends the process with a failure of its own.
extern "C" const char* __asan_default_options() { // NOLINT(bugprone-reserved-identifier)
  return "detect_leaks=0";
}

int main(int argc, char** argv) {
  // Only the X11 backend lets the window take the focus on a display without a window manager.
  gdk_set_allowed_backends("x11");
  gtk_init(&argc, &argv);
  FieldsWindow window;
  window.announceWhenActive();
  GIOChannel* input = g_io_channel_unix_new(STDIN_FILENO);
  g_io_add_watch(input, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP), readCommands, &window);
  g_io_channel_unref(input);
  gtk_main();
  return EXIT_SUCCESS;
}
