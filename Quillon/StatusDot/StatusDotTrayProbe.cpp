// A status dot over a fake relay in a process of its own, for the tray test: Qt decides once
// per process whether a tray host exists, so each desktop the test sets up needs a fresh
// process. It reports on standard output, one line each:
//   mode popup|window     how the panel appears
//   panel shown|hidden    each time the panel appears or goes
// and ends when its standard input closes.

#include <QApplication>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <cstdio>
#include <unistd.h>

#include "Quillon/StatusDot/StatusDot.h"
#include "Quillon/platform/linux/loginitem/XdgLoginItem.h"
#include "Quillon/testing/widgets/WidgetTesting.h"

namespace {

void report(const char* line) {
  std::printf("%s\n", line);
  std::fflush(stdout);
}

// Reports the panel appearing and going.
class PanelReporter final : public QObject {
public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      report("panel shown");
    } else if (event->type() == QEvent::Hide) {
      report("panel hidden");
    }
    return false;
  }
};

} // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);

  quillon::widgettest::FakeRelay relay;
  const QTemporaryDir home;
  const quillon::StatusDot::PanelMode mode = quillon::StatusDot::panelModeForDesktop();
  report(mode == quillon::StatusDot::PanelMode::popup ? "mode popup" : "mode window");

  quillon::StatusDot dot(
      *relay.model, *relay.fakes.scheduler,
      quillon::PanelServices{
          *relay.fakes.trust,
          std::make_shared<quillon::XdgLoginItem>(
              home.filePath(QStringLiteral("quillon.desktop")).toStdString(), "quillon"),
          [] { QCoreApplication::exit(0); }},
      mode);
  if (dot.panel().isVisible()) {
    report("panel shown");
  }
  PanelReporter reporter;
  dot.panel().installEventFilter(&reporter);

  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, &application, [&input] {
    char buffer[256];
    if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
      input.setEnabled(false);
      QCoreApplication::exit(0);
    }
  });
  return QApplication::exec();
}
