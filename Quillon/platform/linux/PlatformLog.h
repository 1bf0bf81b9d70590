#pragma once
// The log category of the Linux desktop adapters, "quillon.platform": services of the desktop
// that are missing or fail, which the app works on without, why texts are left to typing, and
// texts that a typing route could not type. What it logs never holds what a text says: not its
// characters, nor their keysyms or code points; a text shows as the number of its keys and the
// places of those that failed.

#include <QLoggingCategory>

namespace quillon {

Q_DECLARE_LOGGING_CATEGORY(platformLog)

} // namespace quillon
