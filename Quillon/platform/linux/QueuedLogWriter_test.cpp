#include "Quillon/platform/linux/QueuedLogWriter.h"

#include <gtest/gtest.h>

#include <QtGlobal>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "TesselCore/base/FileDescriptor.h"

namespace quillon {
namespace {

using namespace std::chrono_literals;

// Far more than any flush here takes, for a loaded machine.
constexpr std::chrono::milliseconds patience = 10s;

struct Pipe {
  tessel::FileDescriptor read;
  tessel::FileDescriptor write;

  // A pipe that holds as little as the system allows, so that it fills at once.
  static Pipe small() {
    int ends[2] = {-1, -1};
    EXPECT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    ::fcntl(ends[1], F_SETPIPE_SZ, 0);
    return {tessel::FileDescriptor(ends[0]), tessel::FileDescriptor(ends[1])};
  }
};

std::string numbered(int index) {
  return "line " + std::to_string(index);
}

TEST(QueuedLogWriter, ANeverReadPipeHoldsNothingUpAndTheDroppedLinesAreCountedWhereTheyWereLost) {
  constexpr int lines = 5000;
  constexpr std::size_t capacity = 4096;
  Pipe pipe = Pipe::small();
  QueuedLogWriter writer(pipe.write.get(), capacity);
  // Nobody reads: each call returns all the same (a write that waited would hang the test).
  for (int index = 0; index < lines; ++index) {
    writer.write(numbered(index));
  }
  EXPECT_FALSE(writer.flush(50ms)) << "the pipe is full";

  // A reader comes: what was queued comes through, then how many were lost, then what follows.
  std::string received;
  std::thread reader([&] { received = tessel::readAll(pipe.read.get()).value_or(""); });
  ASSERT_TRUE(writer.flush(patience));
  writer.write("after");
  ASSERT_TRUE(writer.flush(patience));
  pipe.write.close();
  reader.join();

  // Every line comes through in order, or is counted where it was lost; "after" comes last.
  int next = 0;
  int notices = 0;
  std::size_t at = 0;
  for (std::size_t end = received.find('\n'); end != std::string::npos && next < lines;
       at = end + 1, end = received.find('\n', at)) {
    const std::string line = received.substr(at, end - at);
    if (line == numbered(next)) {
      ++next;
      continue;
    }
    int dropped = 0;
    for (int count = 1; count <= lines - next && dropped == 0; ++count) {
      dropped = line == QueuedLogWriter::droppedNotice(count) ? count : 0;
    }
    ASSERT_GT(dropped, 0) << "line " << next << " went missing uncounted: " << line;
    next += dropped;
    ++notices;
  }
  EXPECT_EQ(next, lines);
  EXPECT_GT(notices, 0) << "some were dropped";
  EXPECT_EQ(received.substr(at), "after\n");
}

TEST(QueuedLogWriter, AReaderThatWentEndsTheWritingNotTheProcess) {
  Pipe pipe = Pipe::small();
  pipe.read.close();
  QueuedLogWriter writer(pipe.write.get());
  writer.write("nobody reads this");
  EXPECT_TRUE(writer.flush(patience));
  writer.write("nor this");
  EXPECT_TRUE(writer.flush(patience));
}

TEST(QueuedLogWriterDeathTest, AFatalMessageEndsWithTheAppsOwnLineAndStatusWhereAsked) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  constexpr int status = 7;
  EXPECT_EXIT(
      {
        installQueuedStandardErrorLog([](std::string_view message) -> std::optional<FatalEnd> {
          if (message.find("platform") == std::string_view::npos) {
            return std::nullopt;
          }
          return FatalEnd{"the app's own words", status};
        });
        qWarning("before");
        qFatal("no platform");
      },
      testing::ExitedWithCode(status), "before\nno platform\nthe app's own words\n");
  EXPECT_DEATH(
      {
        installQueuedStandardErrorLog([](std::string_view) { return std::nullopt; });
        qFatal("something else");
      },
      "something else");
}

} // namespace
} // namespace quillon
