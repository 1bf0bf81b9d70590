// The status dot against a tray host reached over D-Bus: a private X display and session bus,
// a fake StatusNotifierWatcher served from this process, and the dot in a probe process of its
// own (see StatusDotTrayProbe.cpp).
//
// Qt's tray on Linux is a StatusNotifierItem whenever the platform theme is one of Qt's own
// Unix themes (the xcb platform uses them) and the session bus has an
// org.kde.StatusNotifierWatcher whose IsStatusNotifierHostRegistered is true. The offscreen
// platform has a theme without a tray, so the probe runs on the xcb platform under Xvfb.

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QProcess>
#include <QTimer>
#include <gtest/gtest.h>

#include "Quillon/testing/DesktopSession.h"
#include "Quillon/testing/Fakes.h"

namespace quillon {
namespace {

const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString watcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString itemPath = QStringLiteral("/StatusNotifierItem");
const QString itemInterface = QStringLiteral("org.kde.StatusNotifierItem");
// How long the probe may take to start, register or answer; only a failing test waits so long.
constexpr int patienceMs = 20'000;

// The tray host's side of the protocol, recording every item that registers.
class FakeStatusNotifierWatcher final : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
  Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isHostRegistered)
  Q_PROPERTY(int ProtocolVersion READ protocolVersion)
  Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ registeredItems)

public:
  bool isHostRegistered() const { return true; }
  int protocolVersion() const { return 0; }
  QStringList registeredItems() const { return items; }

  // The bus names of the registered items.
  QStringList items;

public slots:
  void RegisterStatusNotifierItem(const QString& serviceOrPath, const QDBusMessage& message) {
    // An item may name itself by bus name or by object path on its own connection.
    items << (serviceOrPath.startsWith(QLatin1Char('/')) ? message.service() : serviceOrPath);
    emit StatusNotifierItemRegistered(items.last());
  }
  void RegisterStatusNotifierHost(const QString&) {}

signals:
  void StatusNotifierItemRegistered(const QString& service);
  void StatusNotifierItemUnregistered(const QString& service);
  void StatusNotifierHostRegistered();
};

// Runs the event loop until the condition holds or patience runs out.
bool waitFor(const std::function<bool()>& condition) {
  QElapsedTimer clock;
  clock.start();
  while (!condition()) {
    if (clock.elapsed() > patienceMs) {
      return false;
    }
    QEventLoop loop;
    QTimer::singleShot(10, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return true;
}

class StatusDotTray : public testing::Test {
protected:
  void SetUp() override {
    fake::ensureCoreApplication();
    auto& desktop = harness::DesktopSession::shared();
    if (!desktop.available()) {
      GTEST_SKIP() << "no private desktop: " << desktop.whyNot();
    }
    bus_ = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(
        QString::fromStdString(desktop.busAddress()), QStringLiteral("tray-test")));
    ASSERT_TRUE(bus_->isConnected());
  }

  void TearDown() override {
    if (probe_) {
      probe_->closeWriteChannel();
      probe_->waitForFinished(patienceMs);
    }
    if (bus_) {
      bus_->unregisterService(watcherService);
      bus_->unregisterObject(watcherPath);
      QDBusConnection::disconnectFromBus(QStringLiteral("tray-test"));
    }
  }

  void serveWatcher() {
    ASSERT_TRUE(bus_->registerObject(watcherPath, &watcher_,
                                     QDBusConnection::ExportAllSlots |
                                         QDBusConnection::ExportAllProperties |
                                         QDBusConnection::ExportAllSignals));
    ASSERT_TRUE(bus_->registerService(watcherService));
  }

  void startProbe() {
    probe_ = harness::DesktopSession::shared().launch(QStringLiteral(QUILLON_TRAY_PROBE));
    probe_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    ASSERT_TRUE(probe_->waitForStarted(patienceMs));
  }

  // Waits for the probe to report the line; every line it reported so far is kept.
  bool probeSays(const QString& line) {
    return waitFor([&] {
             while (probe_->canReadLine()) {
               said_ << QString::fromUtf8(probe_->readLine()).trimmed();
             }
             return said_.contains(line) || probe_->state() == QProcess::NotRunning;
           }) &&
           said_.contains(line);
  }

  // A property of the registered item, as the tray host reads it.
  QVariant itemProperty(const QString& name) {
    QDBusMessage get = QDBusMessage::createMethodCall(
        watcher_.items.value(0), itemPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    get << itemInterface << name;
    const QDBusMessage reply = bus_->call(get, QDBus::Block, patienceMs);
    return reply.arguments().value(0).value<QDBusVariant>().variant();
  }

  void activateItem() {
    QDBusMessage activate = QDBusMessage::createMethodCall(
        watcher_.items.value(0), itemPath, itemInterface, QStringLiteral("Activate"));
    activate << 0 << 0;
    bus_->call(activate, QDBus::NoBlock);
  }

  std::unique_ptr<QDBusConnection> bus_;
  FakeStatusNotifierWatcher watcher_;
  std::unique_ptr<QProcess> probe_;
  QStringList said_;
};

// The tooltip's title, from its D-Bus form (icon name, icon pixmaps, title, text).
QString toolTipTitle(const QVariant& value) {
  const QDBusArgument argument = value.value<QDBusArgument>();
  QString iconName;
  QString title;
  QString text;
  argument.beginStructure();
  argument >> iconName;
  argument.beginArray();
  while (!argument.atEnd()) {
    int width = 0;
    int height = 0;
    QByteArray pixels;
    argument.beginStructure();
    argument >> width >> height >> pixels;
    argument.endStructure();
  }
  argument.endArray();
  argument >> title >> text;
  argument.endStructure();
  return title.isEmpty() ? text : title;
}

// The sizes of the icon's pixmaps, from their D-Bus form.
QList<QSize> iconSizes(const QVariant& value) {
  const QDBusArgument argument = value.value<QDBusArgument>();
  QList<QSize> sizes;
  argument.beginArray();
  while (!argument.atEnd()) {
    int width = 0;
    int height = 0;
    QByteArray pixels;
    argument.beginStructure();
    argument >> width >> height >> pixels;
    argument.endStructure();
    sizes << QSize(width, height);
  }
  argument.endArray();
  return sizes;
}

TEST_F(StatusDotTray, RegistersWithTheTrayHostAndOpensThePanelOnActivation) {
  serveWatcher();
  startProbe();
  ASSERT_TRUE(probeSays(QStringLiteral("mode popup"))) << said_.join(u'|').toStdString();
  ASSERT_TRUE(waitFor([&] { return !watcher_.items.isEmpty(); })) << "the icon never registered";
  EXPECT_FALSE(said_.contains(QStringLiteral("panel shown"))) << "no panel before a click";

  // What the host shows: the dot's label as tooltip, and the dot's image.
  EXPECT_EQ(toolTipTitle(itemProperty(QStringLiteral("ToolTip"))),
            QStringLiteral("Quillon: つながっていません"));
  EXPECT_TRUE(iconSizes(itemProperty(QStringLiteral("IconPixmap"))).contains(QSize(18, 18)));

  activateItem();
  EXPECT_TRUE(probeSays(QStringLiteral("panel shown")));
  said_.clear();
  activateItem();
  EXPECT_TRUE(probeSays(QStringLiteral("panel hidden")));
}

TEST_F(StatusDotTray, WithoutATrayHostThePanelIsAWindow) {
  startProbe();
  EXPECT_TRUE(probeSays(QStringLiteral("mode window"))) << said_.join(u'|').toStdString();
  EXPECT_TRUE(probeSays(QStringLiteral("panel shown")));
  EXPECT_TRUE(watcher_.items.isEmpty());
}

} // namespace
} // namespace quillon

#include "StatusDotTray_test.moc"
