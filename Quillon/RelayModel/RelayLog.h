#pragma once
// The log category of the relay model, "quillon.relay": phones coming and going, each text and
// key carried out or not and why, accessibility switched on or off, and (from the readiness
// watcher) each new readiness verdict with its reason. What it logs never holds the relay key or
// anything derived from it, nor what a text or a field says: a text shows as its id and its
// length, a field as its role.

#include <QLoggingCategory>

namespace quillon {

Q_DECLARE_LOGGING_CATEGORY(relayLog)

} // namespace quillon
