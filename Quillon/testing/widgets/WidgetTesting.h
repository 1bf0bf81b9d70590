#pragma once
// Helpers for the tests of the app's widgets.

#include <QColor>
#include <QImage>
#include <QString>
#include <memory>

#include "Quillon/RelayModel/RelayModel.h"
#include "Quillon/testing/Fakes.h"

class QWidget;

namespace quillon::widgettest {

// A relay model over fake services, with what the tests do to it.
struct FakeRelay {
  // The model starts with accessibility trusted or not, and with or without a relay key.
  explicit FakeRelay(bool trusted = true, bool hasKey = true,
                     const std::string& peerName = "Studio");

  // A phone connects; its connection, for the test to drive.
  fake::FakeConnection* connectPhone();
  // The readiness watcher decides.
  void setReady(bool ready);
  // The phone's text reaches the model, which inserts it when a field is ready.
  static void sendText(fake::FakeConnection& phone, int id);

  fake::FakeRelayServices fakes;
  std::unique_ptr<RelayModel> model;
};

// Makes the process's QApplication once, on Qt's offscreen platform unless the environment
// names another.
void ensureWidgetApplication();

// The widget drawn at the device pixel ratio over the background.
QImage render(QWidget& widget, double devicePixelRatio = 1,
              const QColor& background = Qt::transparent);

// Writes the image as a PNG into the directory; false when it cannot.
bool savePng(const QImage& image, const QString& directory, const QString& name);

// The pixel at the point in device-independent units of an image drawn at a device pixel ratio.
QColor pixelAt(const QImage& image, double x, double y);

} // namespace quillon::widgettest
