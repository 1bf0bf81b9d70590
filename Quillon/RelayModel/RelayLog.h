#pragma once
// The log category of the relay model, "quillon.relay": phones coming and going, each text and
// key carried out or not and why, accessibility switched on or off. What it logs never holds the
// relay key or anything derived from it, nor what a text says: a text shows as its id and its
// length.

#include <QLoggingCategory>

namespace quillon {

Q_DECLARE_LOGGING_CATEGORY(relayLog)

} // namespace quillon
