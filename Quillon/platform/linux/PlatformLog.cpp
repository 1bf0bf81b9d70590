/*
 * Defines, once for the program, the logging category that the header declares.
 */
#include "Quillon/platform/linux/PlatformLog.h"

namespace quillon {

Q_LOGGING_CATEGORY(platformLog, "quillon.platform")

} // namespace quillon
