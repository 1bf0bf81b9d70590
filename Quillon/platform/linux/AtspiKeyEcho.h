#pragma once
// The focused field's insertions as the accessibility bus reports them (AT-SPI's
// object:text-changed:insert), for the typing routes: which of a text's keys the field has
// handled. Fields report their insertions 14 to 21 ms after a key's release (median, up to
// about 0.2 s), some (Chromium) several keys in one report. A field on no bus, or without a
// text to read (a terminal), reports nothing: follow() says so, and the routes fall back on
// their intervals.

#include <QObject>
#include <memory>
#include <optional>
#include <string_view>

#include "Quillon/platform/linux/KeyEcho.h"

namespace quillon {

class AtspiAccessibility;

class AtspiKeyEcho final : public KeyEcho {
public:
  // Uses the focus that `accessibility` tracks and its gate; it must outlive this object.
  explicit AtspiKeyEcho(AtspiAccessibility& accessibility);
  ~AtspiKeyEcho() override;
  AtspiKeyEcho(const AtspiKeyEcho&) = delete;
  AtspiKeyEcho& operator=(const AtspiKeyEcho&) = delete;

  bool follow(std::string_view typed, Heard heard) override;
  void stop() override;

private:
  struct State;
  std::unique_ptr<State> state_;
};

} // namespace quillon
