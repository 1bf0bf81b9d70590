/*
 * Turns each core report into one line, "area: message", in a Qt logging category at a matching
 * severity.
 */
#include "Quillon/RelayApp/CoreLog.h"

#include <QString>

namespace quillon {

Q_LOGGING_CATEGORY(coreLog, "quillon.core")

tessel::LogHook coreLogHook() {
  return [](tessel::LogLevel level, std::string_view area, std::string_view message) {
    // The lengths are passed because a string_view need not end in a null character.
    const QString line = QString::fromUtf8(area.data(), static_cast<qsizetype>(area.size())) +
                         QStringLiteral(": ") +
                         QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()));
    switch (level) {
    case tessel::LogLevel::info:
      qCInfo(coreLog).noquote() << line;
      break;
    case tessel::LogLevel::warning:
      qCWarning(coreLog).noquote() << line;
      break;
    case tessel::LogLevel::error:
    case tessel::LogLevel::fatal:
      // Qt's own fatal level would end the process.
      qCCritical(coreLog).noquote() << line;
      break;
    }
  };
}

} // namespace quillon
