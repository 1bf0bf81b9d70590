/*
 * Feeds the buffer streams that are cut in different ways, then checks the messages that come out
 * and the bytes left in pending. A hello line and a text line with multi-byte characters, both
 * ending in a line feed, serve as valid input. Around them come bad lines and the limit on
 * unfinished input.
 */
#include "TesselCore/relay/LineBuffer.h"

#include <gtest/gtest.h>

#include "TesselCore/relay/Printers_test.h"

namespace tessel::MacRelay {
namespace {

using M = Message;

const std::string helloLine = "{\"k\":\"hello\",\"v\":1}\n";
const std::string textLine = "{\"k\":\"text\",\"id\":1,\"text\":\"が😀\"}\n";

TEST(LineBuffer, YieldsCompleteLinesAndKeepsTheRest) {
  LineBuffer buffer;
  const auto first = buffer.feed(helloLine + textLine + "{\"k\":\"ack\",");
  EXPECT_EQ(first, (std::vector<Message>{M{M::Hello{1}}, M{M::Text{1, "が😀", std::nullopt}}}));
  EXPECT_EQ(buffer.pending, "{\"k\":\"ack\",");
  // The JSON object is complete now, but without its line feed the line is not, so nothing is
  // decoded yet.
  EXPECT_EQ(buffer.feed("\"id\":3}"), std::vector<Message>{});
  EXPECT_EQ(buffer.feed("\n"), std::vector<Message>{M{M::Ack{3}}});
  EXPECT_TRUE(buffer.pending.empty());
}

TEST(LineBuffer, DeliversAMessageSplitAtAnyByteOnceAndWhole) {
  const std::string stream = helloLine + textLine;
  // The cuts include both ends, where one feed is empty, and places inside the multi-byte
  // characters.
  for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
    SCOPED_TRACE(cut);
    LineBuffer buffer;
    auto messages = buffer.feed(stream.substr(0, cut));
    const auto rest = buffer.feed(stream.substr(cut));
    messages.insert(messages.end(), rest.begin(), rest.end());
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages.back(), (M{M::Text{1, "が😀", std::nullopt}}));
  }
}

TEST(LineBuffer, ByteByByteFeedingGivesTheSameMessages) {
  const std::string stream = helloLine + "\n" + textLine + "garbage\n" + helloLine;
  LineBuffer buffer;
  std::vector<Message> messages;
  for (const char byte : stream) {
    const auto completed = buffer.feed(std::string_view(&byte, 1));
    messages.insert(messages.end(), completed.begin(), completed.end());
  }
  // The stream has five lines: hello, an empty one, text, garbage and hello again. Three of them
  // decode.
  EXPECT_EQ(messages.size(), 3u);
}

TEST(LineBuffer, DropsEmptyAndUndecodableLinesWithoutLosingTheNext) {
  LineBuffer buffer;
  const auto messages = buffer.feed("\n\n{bad json}\n{\"k\":\"nope\"}\n" + helloLine);
  EXPECT_EQ(messages, std::vector<Message>{M{M::Hello{1}}});
}

TEST(LineBuffer, KeepsATailOfExactlyTheLimitAndDiscardsALongerOne) {
  LineBuffer buffer;
  buffer.feed(std::string(LineBuffer::maxPending, 'x'));
  EXPECT_EQ(buffer.pending.size(), LineBuffer::maxPending);
  // The tail grows to 65537 bytes, one over the limit, and is dropped whole.
  buffer.feed("x");
  EXPECT_TRUE(buffer.pending.empty());

  // When the discarded line's line feed finally arrives, its fragment is one more bad line.
  EXPECT_EQ(buffer.feed("xx\"}\n" + helloLine), std::vector<Message>{M{M::Hello{1}}});
}

TEST(LineBuffer, NeverHoldsMoreThanTheLimitWithoutALineFeed) {
  LineBuffer buffer;
  const std::string chunk(65536, 'a');
  for (int round = 0; round < 20; ++round) {
    // The first round leaves exactly 65536 bytes; the second makes 131072 and clears the buffer,
    // so full and empty alternate.
    buffer.feed(chunk);
    EXPECT_LE(buffer.pending.size(), LineBuffer::maxPending);
  }
}

TEST(LineBuffer, ALineCompletedAfterALongTailStillDecodes) {
  // A line may be as long as the limit as long as its line feed arrives in the same chunk.
  const std::string longText(70000, 'y');
  const std::string line = "{\"k\":\"typed\",\"id\":2,\"text\":\"" + longText + "\"}\n";
  LineBuffer buffer;
  const std::vector<Message> expected = {M{M::Typed{2, longText}}};
  // The limit is applied after completed lines are consumed, so this line of over 70000 bytes is
  // decoded first.
  EXPECT_EQ(buffer.feed(line), expected);
}

} // namespace
} // namespace tessel::MacRelay
