#pragma once
// What the relay model needs of the readiness watcher.

#include <functional>

#include "TesselCore/base/Moment.h"

namespace quillon {

class Watcher {
public:
  virtual ~Watcher() = default;

  // Receives every verdict, changed or not.
  std::function<void(bool ready)> onChange;

  // Begins watching; called once, after `onChange` is set.
  virtual void start() = 0;
  // Computes the verdict now and hands it to `onChange`.
  virtual void check() = 0;
  // When the relay last inserted text or pressed a key.
  virtual void setLastInsert(tessel::Moment moment) = 0;
};

} // namespace quillon
