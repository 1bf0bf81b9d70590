/*
 * Trims the host name Qt reports, so one of only whitespace also yields the fallback.
 */
#include "Quillon/platform/linux/ComputerName.h"

#include <QString>
#include <QSysInfo>

namespace quillon {

std::string computerName() {
  const QString name = QSysInfo::machineHostName().trimmed();
  return name.isEmpty() ? std::string(fallbackComputerName) : name.toStdString();
}

} // namespace quillon
