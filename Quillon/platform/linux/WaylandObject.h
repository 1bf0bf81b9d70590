#pragma once
// An owned Wayland protocol object (a client proxy) with the request that ends it: destroy, or
// release where its interface has one. It keeps the display connection open while it lives, so
// an owner may hold its objects and their WaylandConnection in any order: whichever goes last
// sends the requests still queued and closes the connection.

#include <memory>
#include <utility>

struct wl_display;

namespace quillon {

template <typename Proxy> class WaylandObject {
public:
  using End = void (*)(Proxy*);

  WaylandObject() = default;
  // Owns the proxy (null: owns nothing), made on the display.
  WaylandObject(Proxy* proxy, End end, std::shared_ptr<wl_display> display)
      : proxy_(proxy), end_(end), display_(proxy != nullptr ? std::move(display) : nullptr) {}
  ~WaylandObject() { reset(); }
  WaylandObject(WaylandObject&& other) noexcept
      : proxy_(std::exchange(other.proxy_, nullptr)), end_(other.end_),
        display_(std::move(other.display_)) {}
  WaylandObject& operator=(WaylandObject&& other) noexcept {
    if (this != &other) {
      reset();
      proxy_ = std::exchange(other.proxy_, nullptr);
      end_ = other.end_;
      display_ = std::move(other.display_);
    }
    return *this;
  }
  WaylandObject(const WaylandObject&) = delete;
  WaylandObject& operator=(const WaylandObject&) = delete;

  Proxy* get() const { return proxy_; }
  explicit operator bool() const { return proxy_ != nullptr; }

  // Ends the object now (its request goes out with the connection's next flush).
  void reset() {
    if (proxy_ != nullptr) {
      end_(std::exchange(proxy_, nullptr));
    }
    display_.reset();
  }

private:
  Proxy* proxy_ = nullptr;
  End end_ = nullptr;
  std::shared_ptr<wl_display> display_;
};

} // namespace quillon
