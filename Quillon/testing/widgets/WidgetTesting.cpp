#include "Quillon/testing/widgets/WidgetTesting.h"

#include <QApplication>
#include <QDir>
#include <QLayout>
#include <QWidget>
#include <cmath>

namespace quillon::widgettest {

FakeRelay::FakeRelay(bool trusted, bool hasKey, const std::string& peerName) {
  RelayServices services = fakes.take();
  services.peerName = peerName;
  fakes.trust->trusted = trusted;
  if (!hasKey) {
    services.loadKey = [] { return std::optional<tessel::Bytes>(); };
  }
  model = std::make_unique<RelayModel>(std::move(services));
}

fake::FakeConnection* FakeRelay::connectPhone() {
  return fakes.listeners->made.back()->connect();
}

void FakeRelay::setReady(bool ready) {
  fakes.watcher->verdict = ready;
  fakes.watcher->check();
}

void FakeRelay::sendText(fake::FakeConnection& phone, int id) {
  phone.receive("{\"k\":\"text\",\"id\":" + std::to_string(id) + ",\"text\":\"a\"}\n");
}

void ensureWidgetApplication() {
  if (QApplication::instance() != nullptr) {
    return;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  static int argc = 1;
  static char name[] = "quillon-widget-test";
  static char* argv[] = {name, nullptr};
  static QApplication application(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
}

QImage render(QWidget& widget, double devicePixelRatio, const QColor& background) {
  widget.ensurePolished();
  if (QLayout* layout = widget.layout()) {
    layout->activate();
  }
  const QSize size = widget.size() * devicePixelRatio;
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(devicePixelRatio);
  image.fill(background);
  widget.render(&image, {}, {}, QWidget::DrawChildren | QWidget::DrawWindowBackground);
  return image;
}

bool savePng(const QImage& image, const QString& directory, const QString& name) {
  return QDir().mkpath(directory) && image.save(QDir(directory).filePath(name), "PNG");
}

QColor pixelAt(const QImage& image, double x, double y) {
  const double ratio = image.devicePixelRatio();
  return image.pixelColor(static_cast<int>(std::floor(x * ratio)),
                          static_cast<int>(std::floor(y * ratio)));
}

} // namespace quillon::widgettest

// Qt keeps its font engines (FreeType faces, HarfBuzz fonts, fontconfig patterns) in caches that
// it never frees; the leak checker of sanitized builds would fail every widget test for them.
// Qt is built without frame pointers, so its allocations show only Qt's own frame and are
// matched by library; allocations made by the app's code keep the app's frames and are still
// reported.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libQt6Gui.so\n"
         "leak:libfontconfig.so\n"
         "leak:libfreetype.so\n";
}
