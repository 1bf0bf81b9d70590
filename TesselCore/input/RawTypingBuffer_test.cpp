#include "TesselCore/input/RawTypingBuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessel {
namespace {

TypingEvent eventAt(double seconds, std::string text = "語") {
  return TypingEvent("ご", std::move(text), "", "", Moment{seconds}, TypingEvent::Source::typed,
                     {});
}

TEST(RawTypingBuffer, KeepsTheLatest20000Events) {
  RawTypingBuffer buffer;
  for (int index = 0; index <= 20000; ++index) {
    buffer.append(eventAt(index));
  }
  ASSERT_EQ(buffer.events.size(), 20000u);
  EXPECT_EQ(buffer.events.front().at, Moment{1});
  EXPECT_EQ(buffer.events.back().at, Moment{20000});
}

TEST(RawTypingBuffer, MarksTheLastEventUndoneOnce) {
  RawTypingBuffer buffer;
  EXPECT_EQ(buffer.markLastUndone(), std::nullopt);
  buffer.append(eventAt(1, "一"));
  buffer.append(eventAt(2, "二"));
  const auto marked = buffer.markLastUndone();
  ASSERT_TRUE(marked);
  EXPECT_EQ(marked->text, "二");
  EXPECT_TRUE(marked->undone);
  EXPECT_EQ(buffer.events.back(), *marked);
  EXPECT_EQ(buffer.markLastUndone(), std::nullopt);
  EXPECT_FALSE(buffer.events.front().undone);
}

TEST(RawTypingBuffer, DropsEventsOlderThan14Days) {
  constexpr double fourteenDays = 14 * 86400;
  const Moment now{2'000'000};
  RawTypingBuffer buffer;
  // Out of order, as a merged or hand-edited buffer may be.
  for (const double age : {fourteenDays + 0.001, 0.0, fourteenDays, 20 * 86400.0, 1.0}) {
    buffer.append(eventAt(now.seconds - age));
  }
  buffer.dropExpired(now);
  std::vector<double> kept;
  for (const auto& event : buffer.events) {
    kept.push_back(now - event.at);
  }
  EXPECT_EQ(kept, (std::vector<double>{0.0, fourteenDays, 1.0}));
  buffer.removeAll();
  EXPECT_TRUE(buffer.events.empty());
}

TEST(RawTypingBuffer, JsonIsStrictAndRoundTrips) {
  RawTypingBuffer buffer;
  buffer.append(TypingEvent("きょう", "今日", "昨日と", "は", Moment{-5.5},
                            TypingEvent::Source::aiPlaced, {"今日", "京"}));
  buffer.append(eventAt(3));
  buffer.markLastUndone();
  const auto text = encodeJson(buffer);
  ASSERT_TRUE(text);
  EXPECT_EQ(decodeJson<RawTypingBuffer>(*text), buffer);

  const char* event =
      R"({"reading":"き","text":"木","left":"","right":"","at":0,"source":"typed","shown":[],"undone":false})";
  EXPECT_TRUE(decodeJson<RawTypingBuffer>(std::string(R"({"events":[)") + event + "]}"));
  const char* failing[] = {
      R"({})",
      R"({"events":{}})",
      R"({"events":[{"reading":"き","text":"木","left":"","right":"","at":0,"source":"typed","shown":[]}]})",
      R"({"events":[{"reading":"き","text":"木","left":"","right":"","at":0,"source":"user","shown":[],"undone":false}]})",
      R"({"events":[{"reading":"き","text":"木","left":"","right":"","at":"0","source":"typed","shown":[],"undone":false}]})",
  };
  for (const char* stored : failing) {
    SCOPED_TRACE(stored);
    EXPECT_EQ(decodeJson<RawTypingBuffer>(stored), std::nullopt);
  }
}

} // namespace
} // namespace tessel
