#pragma once
// The core library's reports in the app's log. The library prints nothing itself; the app hands
// its reports to the Qt category "quillon.core", so that they reach the same place as the
// relay's and the platform's own messages and can be switched on and off the same way.

#include <QLoggingCategory>

#include "TesselCore/base/Log.h"

namespace quillon {

Q_DECLARE_LOGGING_CATEGORY(coreLog)

// A log hook that writes each core report to coreLog, prefixed with its area: info as info,
// warning as warning, error and fatal as critical.
tessel::LogHook coreLogHook();

} // namespace quillon
