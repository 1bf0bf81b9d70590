/*
 * Defines the logging category that the header only declares.
 */
#include "Quillon/RelayModel/RelayLog.h"

namespace quillon {

// With no severity argument, all message levels start enabled.
Q_LOGGING_CATEGORY(relayLog, "quillon.relay")

} // namespace quillon
