#include "Quillon/platform/linux/AvahiAdvertiser.h"

#include <QSocketNotifier>
#include <QTimer>
#include <QtGlobal>

#include <avahi-client/client.h>
#include <avahi-client/publish.h>
#include <avahi-common/alternative.h>
#include <avahi-common/error.h>
#include <avahi-common/malloc.h>
#include <avahi-common/timeval.h>
#include <avahi-common/watch.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "Quillon/platform/linux/PlatformLog.h"

namespace quillon {
namespace {

constexpr AvahiUsec microsecondsPerMillisecond = 1000;
// Names tried for one registration when the daemon reports that a local service already holds
// the name; each try is the next alternative ("Name #2", "Name #3", ...).
constexpr int maxLocalRenames = 32;

// ---------------------------------------------------------------------------------------------
// avahi's poll interface on the Qt event loop. Avahi's handle types are opaque, so ours are cast
// to and from them.
//
// Avahi may free a watch or a timeout from inside that handle's own callback. The handle is then
// only marked, and destroyed once the callback has returned; its Qt object, whose signal is still
// being delivered at that point, goes later from the event loop.

// An I/O watch: a read and a write notifier on the descriptor, each enabled when avahi asks for
// that direction. Qt reports errors and hang-ups as readability, which makes avahi read and see
// them.
struct QtWatch {
  QtWatch(int fd, AvahiWatchCallback callback, void* userdata)
      : fd(fd), callback(callback), userdata(userdata),
        read(std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read)),
        write(std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write)) {}

  int fd;
  AvahiWatchCallback callback;
  void* userdata;
  AvahiWatchEvent happened{}; // what the running callback was called for
  std::unique_ptr<QSocketNotifier> read;
  std::unique_ptr<QSocketNotifier> write;
  bool inCallback = false;
  bool freed = false;
};

// A timeout: a single-shot timer, armed for an absolute time of day.
struct QtTimeout {
  QtTimeout(AvahiTimeoutCallback callback, void* userdata)
      : callback(callback), userdata(userdata), timer(std::make_unique<QTimer>()) {
    timer->setSingleShot(true);
  }

  AvahiTimeoutCallback callback;
  void* userdata;
  std::unique_ptr<QTimer> timer;
  bool inCallback = false;
  bool freed = false;
};

AvahiWatch* toAvahi(QtWatch* watch) {
  return reinterpret_cast<AvahiWatch*>(watch);
}
QtWatch* fromAvahi(AvahiWatch* watch) {
  return reinterpret_cast<QtWatch*>(watch);
}
AvahiTimeout* toAvahi(QtTimeout* timeout) {
  return reinterpret_cast<AvahiTimeout*>(timeout);
}
QtTimeout* fromAvahi(AvahiTimeout* timeout) {
  return reinterpret_cast<QtTimeout*>(timeout);
}

void dispatchWatch(QtWatch* watch, AvahiWatchEvent event) {
  watch->happened = event;
  watch->inCallback = true;
  watch->callback(toAvahi(watch), watch->fd, event, watch->userdata);
  watch->inCallback = false;
  watch->happened = AvahiWatchEvent{};
  if (watch->freed) {
    watch->read.release()->deleteLater();
    watch->write.release()->deleteLater();
    delete watch;
  }
}

void updateWatch(AvahiWatch* handle, AvahiWatchEvent events) {
  QtWatch* watch = fromAvahi(handle);
  watch->read->setEnabled((events & AVAHI_WATCH_IN) != 0);
  watch->write->setEnabled((events & AVAHI_WATCH_OUT) != 0);
}

AvahiWatch* newWatch(const AvahiPoll*, int fd, AvahiWatchEvent events, AvahiWatchCallback callback,
                     void* userdata) {
  auto* watch = new QtWatch(fd, callback, userdata);
  QObject::connect(watch->read.get(), &QSocketNotifier::activated,
                   [watch] { dispatchWatch(watch, AVAHI_WATCH_IN); });
  QObject::connect(watch->write.get(), &QSocketNotifier::activated,
                   [watch] { dispatchWatch(watch, AVAHI_WATCH_OUT); });
  updateWatch(toAvahi(watch), events);
  return toAvahi(watch);
}

AvahiWatchEvent watchEvents(AvahiWatch* handle) {
  return fromAvahi(handle)->happened;
}

void freeWatch(AvahiWatch* handle) {
  QtWatch* watch = fromAvahi(handle);
  watch->read->setEnabled(false);
  watch->write->setEnabled(false);
  watch->read->disconnect();
  watch->write->disconnect();
  if (watch->inCallback) {
    watch->freed = true;
  } else {
    delete watch;
  }
}

void dispatchTimeout(QtTimeout* timeout) {
  timeout->inCallback = true;
  timeout->callback(toAvahi(timeout), timeout->userdata);
  timeout->inCallback = false;
  if (timeout->freed) {
    timeout->timer.release()->deleteLater();
    delete timeout;
  }
}

// Avahi gives a time of day (gettimeofday's clock); avahi_age says how long ago that is.
void updateTimeout(AvahiTimeout* handle, const struct timeval* when) {
  QtTimeout* timeout = fromAvahi(handle);
  if (when == nullptr) {
    timeout->timer->stop();
    return;
  }
  const AvahiUsec remaining = -avahi_age(when);
  const AvahiUsec milliseconds =
      remaining <= 0 ? 0
                     : std::min<AvahiUsec>((remaining + microsecondsPerMillisecond - 1) /
                                               microsecondsPerMillisecond,
                                           std::numeric_limits<int>::max());
  timeout->timer->start(static_cast<int>(milliseconds));
}

AvahiTimeout* newTimeout(const AvahiPoll*, const struct timeval* when,
                         AvahiTimeoutCallback callback, void* userdata) {
  auto* timeout = new QtTimeout(callback, userdata);
  QObject::connect(timeout->timer.get(), &QTimer::timeout, [timeout] { dispatchTimeout(timeout); });
  updateTimeout(toAvahi(timeout), when);
  return toAvahi(timeout);
}

void freeTimeout(AvahiTimeout* handle) {
  QtTimeout* timeout = fromAvahi(handle);
  timeout->timer->stop();
  timeout->timer->disconnect();
  if (timeout->inCallback) {
    timeout->freed = true;
  } else {
    delete timeout;
  }
}

// The handles carry everything they need, so one table serves every client.
const AvahiPoll* qtPoll() {
  static const AvahiPoll poll{
      .userdata = nullptr,
      .watch_new = newWatch,
      .watch_update = updateWatch,
      .watch_get_events = watchEvents,
      .watch_free = freeWatch,
      .timeout_new = newTimeout,
      .timeout_update = updateTimeout,
      .timeout_free = freeTimeout,
  };
  return &poll;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The client and its one entry group.
//
// Every way of losing the daemon (no system bus, no avahi-daemon, the daemon or the bus going
// away) ends in the same place: the client is dropped and made again on the retry timer, which
// re-registers the wanted service. The client is therefore made without AVAHI_CLIENT_NO_FAIL:
// that flag would cover a missing or restarting daemon only, not a missing or restarting bus, and
// leave two recovery paths instead of one. The price is up to retrySeconds without DNS-SD after a
// daemon restart.
struct AvahiAdvertiser::State {
  struct Service {
    std::string name;
    std::string type;
    std::uint16_t port = 0;
    bool operator==(const Service&) const = default;
  };

  State() {
    retryTimer.setSingleShot(true);
    retryTimer.setInterval(std::chrono::seconds(retrySeconds));
    QObject::connect(&retryTimer, &QTimer::timeout, [this] {
      dropClient();
      connect();
    });
  }

  ~State() {
    retryTimer.stop();
    dropClient();
  }

  void advertise(Service service) {
    if (wanted == service) {
      return; // already published or on its way, possibly under an alternative name
    }
    wanted = std::move(service);
    publishedName = wanted->name;
    if (client == nullptr) {
      if (!retryTimer.isActive()) {
        connect();
      }
      return;
    }
    // A client that is not running yet publishes from its state callback, a failed one after the
    // retry.
    publish();
  }

  void withdraw() {
    wanted.reset();
    publishedName.clear();
    established = false;
    if (group != nullptr) {
      avahi_entry_group_free(group);
      group = nullptr;
    }
  }

  void connect() {
    if (client != nullptr || !wanted) {
      return;
    }
    int error = AVAHI_OK;
    AvahiClient* made =
        avahi_client_new(qtPoll(), AvahiClientFlags(0), &State::onClientState, this, &error);
    if (made == nullptr) {
      // avahi_client_new has freed whatever its first state callback may have stored.
      client = nullptr;
      group = nullptr;
      fail(error);
      return;
    }
    client = made;
  }

  void dropClient() {
    established = false;
    group = nullptr; // freed with the client
    if (client != nullptr) {
      avahi_client_free(client);
      client = nullptr;
    }
  }

  // Puts the wanted service into the entry group and commits it; the group's state callback
  // follows its fate.
  void publish() {
    if (!wanted || client == nullptr || avahi_client_get_state(client) != AVAHI_CLIENT_S_RUNNING) {
      return;
    }
    established = false;
    if (group == nullptr) {
      group = avahi_entry_group_new(client, &State::onGroupState, this);
      if (group == nullptr) {
        fail(avahi_client_errno(client));
        return;
      }
    } else {
      avahi_entry_group_reset(group);
    }
    int result = AVAHI_ERR_COLLISION;
    for (int rename = 0; result == AVAHI_ERR_COLLISION && rename <= maxLocalRenames; ++rename) {
      if (rename > 0) {
        takeAlternativeName();
      }
      result = avahi_entry_group_add_service_strlst(
          group, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, AvahiPublishFlags(0), publishedName.c_str(),
          wanted->type.c_str(), /*domain: the default*/ nullptr, /*host: this one*/ nullptr,
          wanted->port, /*no TXT entries*/ nullptr);
    }
    if (result == AVAHI_OK) {
      result = avahi_entry_group_commit(group);
    }
    if (result != AVAHI_OK) {
      // A lost daemon also reports through the client's state, which brings the retry; other
      // errors (a malformed type, say) would only repeat.
      qCWarning(platformLog, "DNS-SD: cannot register %s as %s: %s", publishedName.c_str(),
                wanted->type.c_str(), avahi_strerror(result));
    }
  }

  void takeAlternativeName() {
    char* next = avahi_alternative_service_name(publishedName.c_str());
    if (next != nullptr) {
      publishedName = next;
      avahi_free(next);
    }
  }

  // Schedules a fresh client; warns once per outage.
  void fail(int error) {
    established = false;
    if (!outageReported) {
      outageReported = true;
      qCWarning(platformLog, "DNS-SD unavailable (%s); retrying every %d s", avahi_strerror(error),
                retrySeconds);
    }
    if (!retryTimer.isActive()) {
      retryTimer.start();
    }
  }

  static void onClientState(AvahiClient* madeClient, AvahiClientState clientState, void* userdata) {
    auto* self = static_cast<State*>(userdata);
    // The first call comes from inside avahi_client_new, before it has returned the client.
    self->client = madeClient;
    switch (clientState) {
    case AVAHI_CLIENT_S_RUNNING:
      self->outageReported = false;
      self->publish();
      break;
    case AVAHI_CLIENT_S_REGISTERING:
    case AVAHI_CLIENT_S_COLLISION:
      // The daemon is (re)establishing its host name and has withdrawn every entry; ours go back
      // in when it runs again.
      self->established = false;
      if (self->group != nullptr) {
        avahi_entry_group_reset(self->group);
      }
      break;
    case AVAHI_CLIENT_FAILURE:
      // Not freed here: avahi still uses the client after this callback.
      self->fail(avahi_client_errno(madeClient));
      break;
    case AVAHI_CLIENT_CONNECTING: // only with AVAHI_CLIENT_NO_FAIL
      break;
    }
  }

  static void onGroupState(AvahiEntryGroup* entryGroup, AvahiEntryGroupState groupState,
                           void* userdata) {
    auto* self = static_cast<State*>(userdata);
    switch (groupState) {
    case AVAHI_ENTRY_GROUP_ESTABLISHED:
      self->established = true;
      break;
    case AVAHI_ENTRY_GROUP_COLLISION:
      // Another host on the network announced the name first.
      self->takeAlternativeName();
      self->publish();
      break;
    case AVAHI_ENTRY_GROUP_FAILURE:
      self->fail(avahi_client_errno(avahi_entry_group_get_client(entryGroup)));
      break;
    case AVAHI_ENTRY_GROUP_UNCOMMITED:
    case AVAHI_ENTRY_GROUP_REGISTERING:
      self->established = false;
      break;
    }
  }

  QTimer retryTimer;
  AvahiClient* client = nullptr;
  AvahiEntryGroup* group = nullptr;
  std::optional<Service> wanted;
  std::string publishedName; // wanted->name, or the alternative that collisions led to
  bool established = false;
  bool outageReported = false;
};

AvahiAdvertiser::AvahiAdvertiser() : state_(std::make_unique<State>()) {}

AvahiAdvertiser::~AvahiAdvertiser() = default;

void AvahiAdvertiser::advertise(std::string_view name, std::string_view type, std::uint16_t port) {
  state_->advertise({std::string(name), std::string(type), port});
}

void AvahiAdvertiser::withdraw() {
  state_->withdraw();
}

bool AvahiAdvertiser::isEstablished() const {
  return state_->established;
}

} // namespace quillon
