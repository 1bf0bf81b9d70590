#pragma once
// The log category of the Linux desktop adapters, "quillon.platform": services of the desktop
// that are missing or fail, which the app works on without.

#include <QLoggingCategory>

namespace quillon {

Q_DECLARE_LOGGING_CATEGORY(platformLog)

} // namespace quillon
