#include "Quillon/platform/linux/AtspiSupport.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <string>
#include <sys/types.h>
#include <unistd.h>

#include "Quillon/testing/PrivateBus.h"

namespace quillon {
namespace {

// What the process lookup may take beyond its bound on a loaded machine.
constexpr std::chrono::milliseconds loadedMachineMargin{700};

// Stops a process for as long as it lives, as a daemon that does not get to run.
class Stalled {
public:
  explicit Stalled(pid_t process) : process_(process) { kill(process_, SIGSTOP); }
  Stalled(const Stalled&) = delete;
  Stalled& operator=(const Stalled&) = delete;
  ~Stalled() { kill(process_, SIGCONT); }

private:
  pid_t process_;
};

// The bus's daemon tells the process of a connection on the bus, and nothing for a name it does
// not know; one that does not answer keeps the lookup no longer than its bound (libdbus's
// default would be 25 s).
TEST(AtspiProcessOnBus, TellsTheProcessOfANameAndWaitsAStalledDaemonOnlyItsBound) {
  harness::PrivateBus bus;
  if (!bus.available()) {
    GTEST_SKIP() << bus.whyNot();
  }
  const atspi::PrivateConnection connection(bus.address().toStdString());
  ASSERT_NE(connection.get(), nullptr);
  const std::string ownName = dbus_bus_get_unique_name(connection.get());
  // The daemon tells its own process too.
  const auto daemon = atspi::processOnBus(connection.get(), DBUS_SERVICE_DBUS, atspi::callTimeout);
  ASSERT_TRUE(daemon.has_value());

  EXPECT_EQ(atspi::processOnBus(connection.get(), ownName, atspi::callTimeout),
            static_cast<std::uint32_t>(getpid()));
  EXPECT_EQ(atspi::processOnBus(connection.get(), ":1.9999", atspi::callTimeout), std::nullopt);
  EXPECT_EQ(atspi::processOnBus(connection.get(), ownName, std::chrono::milliseconds(0)),
            std::nullopt);

  const Stalled stalled(static_cast<pid_t>(*daemon));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(atspi::processOnBus(connection.get(), ownName, atspi::callTimeout), std::nullopt);
  EXPECT_LT(std::chrono::steady_clock::now() - start, atspi::callTimeout + loadedMachineMargin);
}

} // namespace
} // namespace quillon
