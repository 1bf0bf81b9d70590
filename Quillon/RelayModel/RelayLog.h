#pragma once
// The log category of the relay model, "quillon.relay". What it logs never holds the relay
// key or anything derived from it.

#include <QLoggingCategory>

namespace quillon {

Q_DECLARE_LOGGING_CATEGORY(relayLog)

} // namespace quillon
