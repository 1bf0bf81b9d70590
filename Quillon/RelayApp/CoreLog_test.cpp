/*
 * Sends core reports through the real hook and Qt's logging, and catches them in a message handler
 * to compare level, category and text. The fixture swaps in process-wide state and restores it
 * after each test.
 */
#include "Quillon/RelayApp/CoreLog.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <vector>

namespace quillon {
namespace {

struct Logged {
  QtMsgType type;
  QString category;
  QString text;
};

// Qt takes the handler as a plain function pointer, which can capture nothing, so the target is
// reached through this variable.
std::vector<Logged>* captured = nullptr;

void capture(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  captured->push_back({type, QString::fromUtf8(context.category), text});
}

// Routes the core's reports through coreLogHook and Qt's messages into `logged` for one test.
class CoreLogTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Set before the handler is installed, since the handler dereferences it; TearDown clears it
    // only after the old handler is back.
    captured = &logged;
    previousHandler = qInstallMessageHandler(capture);
    previousHook = tessel::setLogHook(coreLogHook());
    // Enables info explicitly, so that the info row does not depend on the logging rules in force.
    QLoggingCategory::setFilterRules(QStringLiteral("quillon.core.info=true"));
  }
  void TearDown() override {
    QLoggingCategory::setFilterRules(QString());
    tessel::setLogHook(previousHook);
    qInstallMessageHandler(previousHandler);
    captured = nullptr;
  }

  std::vector<Logged> logged;
  QtMessageHandler previousHandler = nullptr;
  tessel::LogHook previousHook;
};

TEST_F(CoreLogTest, ReportsReachTheCoreCategoryAtTheirLevel) {
  const struct {
    tessel::LogLevel level;
    QtMsgType type;
  } cases[] = {
      {tessel::LogLevel::info, QtInfoMsg},
      {tessel::LogLevel::warning, QtWarningMsg},
      {tessel::LogLevel::error, QtCriticalMsg},
      {tessel::LogLevel::fatal, QtCriticalMsg},
  };
  for (const auto& row : cases) {
    logged.clear();
    // The non-ASCII character shows that the text is decoded as UTF-8.
    tessel::logMessage(row.level, "base.icu", "月 breaks unavailable");
    ASSERT_EQ(logged.size(), 1u) << tessel::toRaw(row.level);
    EXPECT_EQ(logged[0].type, row.type) << tessel::toRaw(row.level);
    EXPECT_EQ(logged[0].category, QStringLiteral("quillon.core"));
    EXPECT_EQ(logged[0].text, QStringLiteral("base.icu: 月 breaks unavailable"));
  }
}

} // namespace
} // namespace quillon
