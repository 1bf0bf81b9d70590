/*
 * Pins down how a buffer of typing events stores, marks, expires and serialises them. Most events
 * come from one helper and differ in their moment or text, which is how a test tells which ones
 * survived. Appending past the cap drops events from the front, while marking works from the back.
 * The JSON tests first fix which texts are refused, then compare encodeJson and decodeJson with
 * the slower route through a parsed JSON value, whose result serves as the expected one.
 */
#include "TesselCore/input/RawTypingBuffer.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace tessel {
namespace {

// Builds a typed event with a fixed reading, empty left and right context and no shown candidates,
// so that the moment and the text are all a test has to choose.
TypingEvent eventAt(double seconds, std::string text = "語") {
  return TypingEvent("ご", std::move(text), "", "", Moment{seconds}, TypingEvent::Source::typed,
                     {});
}

TEST(RawTypingBuffer, KeepsTheLatest20000Events) {
  RawTypingBuffer buffer;
  // The bound is inclusive, so 20001 events with moments 0 to 20000 go in, one more than the cap.
  // Event 0 has to go, which leaves moment 1 at the front.
  for (int index = 0; index <= 20000; ++index) {
    buffer.append(eventAt(index));
  }
  ASSERT_EQ(buffer.events.size(), 20000u);
  EXPECT_EQ(buffer.events.front().at, Moment{1});
  EXPECT_EQ(buffer.events.back().at, Moment{20000});
}

TEST(RawTypingBuffer, MarksTheLastEventUndoneOnce) {
  RawTypingBuffer buffer;
  // With no event to mark, the call returns nothing.
  EXPECT_EQ(buffer.markLastUndone(), std::nullopt);
  buffer.append(eventAt(1, "一"));
  buffer.append(eventAt(2, "二"));
  const auto marked = buffer.markLastUndone();
  ASSERT_TRUE(marked);
  EXPECT_EQ(marked->text, "二");
  EXPECT_TRUE(marked->undone);
  // The mark has to be on the event in the buffer as well as on the returned one.
  EXPECT_EQ(buffer.events.back(), *marked);
  // The last event is already undone, so a second call returns nothing. It must not move on to the
  // event before it, which the next line confirms is still unmarked.
  EXPECT_EQ(buffer.markLastUndone(), std::nullopt);
  EXPECT_FALSE(buffer.events.front().undone);
}

TEST(RawTypingBuffer, DropsEventsOlderThan14Days) {
  // 14 * 86400 gives 1,209,600 seconds.
  constexpr double fourteenDays = 14 * 86400;
  // Larger than the greatest age used below, 20 days or 1,728,000 seconds, so every moment stays
  // positive.
  const Moment now{2'000'000};
  RawTypingBuffer buffer;
  // Out of order, as a merged or hand-edited buffer may be.
  for (const double age : {fourteenDays + 0.001, 0.0, fourteenDays, 20 * 86400.0, 1.0}) {
    buffer.append(eventAt(now.seconds - age));
  }
  // The limit is inclusive: an event exactly 14 days old stays and one a millisecond older goes.
  // The 20-day event sits behind fresh ones, so a pass that stopped at the first fresh event would
  // miss it.
  buffer.dropExpired(now);
  std::vector<double> kept;
  for (const auto& event : buffer.events) {
    kept.push_back(now - event.at);
  }
  // The survivors keep the order in which they were appended. Their ages are whole seconds, which
  // a double holds exactly, so comparing with == is sound.
  EXPECT_EQ(kept, (std::vector<double>{0.0, fourteenDays, 1.0}));
  buffer.removeAll();
  EXPECT_TRUE(buffer.events.empty());
}

TEST(RawTypingBuffer, JsonIsStrictAndRoundTrips) {
  RawTypingBuffer buffer;
  // Fills the fields that eventAt leaves empty and uses a negative, fractional moment and the
  // other source. With the undone event after it, both values of the undone flag make the round
  // trip.
  buffer.append(TypingEvent("きょう", "今日", "昨日と", "は", Moment{-5.5},
                            TypingEvent::Source::aiPlaced, {"今日", "京"}));
  buffer.append(eventAt(3));
  buffer.markLastUndone();
  const auto text = encodeJson(buffer);
  ASSERT_TRUE(text);
  EXPECT_EQ(decodeJson<RawTypingBuffer>(*text), buffer);

  // A complete event that decodes. The failing events further down differ from it in one member
  // each.
  const char* event =
      R"({"reading":"き","text":"木","left":"","right":"","at":0,"source":"typed","shown":[],"undone":false})";
  EXPECT_TRUE(decodeJson<RawTypingBuffer>(std::string(R"({"events":[)") + event + "]}"));
  // In order: no events member, an object where the array belongs, an event without undone, an
  // unknown source name, and a moment given as a string. One bad event makes the whole buffer
  // fail; it is not skipped.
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

// The buffer's text is written and read without a document; it must stay the text and the
// verdict of the document path, including names given twice, members out of order, null and
// members of the wrong type.
TEST(RawTypingBuffer, JsonWithoutDocumentMatchesTheDocumentPath) {
  RawTypingBuffer buffer;
  // Covers what a writer has to escape or otherwise handle: a tab, a quote, a control character, a
  // backslash, an empty string, and the byte 0xFF, which never occurs in valid UTF-8. The test
  // asks for equal output from both paths, whatever that output is.
  buffer.append(TypingEvent("きょう", "今日\t\"\x01", "左\xff", "", Moment{-4.25},
                            TypingEvent::Source::aiPlaced, {"今日", "", "\\"}));
  buffer.append(eventAt(3));
  buffer.markLastUndone();
  buffer.append(eventAt(1e300, ""));
  // The reference writer: it builds the JSON value for the whole record and then serialises that.
  const auto written = [](const RawTypingBuffer& record) {
    return serializeJson(JsonValue<RawTypingBuffer>::write(record));
  };
  ASSERT_EQ(encodeJson(buffer), written(buffer));
  EXPECT_EQ(encodeJson(RawTypingBuffer{}), written(RawTypingBuffer{}));
  // JSON has no number for infinity, so one such moment makes the encoding of the whole buffer
  // fail, even though the earlier events can be written.
  buffer.append(eventAt(std::numeric_limits<double>::infinity()));
  EXPECT_EQ(encodeJson(buffer), std::nullopt);

  const std::string event =
      R"({"reading":"き","text":"木","left":"","right":"","at":0,"source":"typed","shown":["a"],"undone":false})";
  // No verdict is listed here because the loop takes it from the document path. The first texts
  // vary the outer object: repeated, nested or wrongly typed events members and trailing
  // characters. The later ones vary a single event: member order, repeated names, numbers at the
  // ends of the 64-bit ranges or beyond a double, wrongly typed members, unknown members and a
  // lone surrogate.
  const std::string texts[] = {
      R"({"events":[]})",
      R"({"events":[)" + event + "," + event + "]}",
      R"({"events":5,"events":[)" + event + "]}",
      R"({"events":[)" + event + R"(],"events":null})",
      R"({"events":[5],"events":[]})",
      R"({"events":[],"events":{"a":[]}})",
      R"({"x":{"events":5},"events":[],"y":[[{"events":null}]]})",
      R"({"events":[[]]})",
      R"({"events":[null]})",
      R"([])",
      R"("events")",
      R"({"events":[]} x)",
      R"({"events":[{"undone":true,"shown":[],"source":"aiPlaced","at":-1.5e3,"right":"r","left":"l","text":"t","reading":"よみ"}]})",
      R"({"events":[{"reading":"き","text":1,"left":"","right":"","at":0,"source":"typed","shown":[],"undone":false,"text":"木"}]})",
      R"({"events":[{"reading":"き","text":"木","left":"","right":"","at":0,"source":"typed","shown":[],"undone":false,"left":null}]})",
      R"({"events":[{"reading":"き","text":"木","left":"","right":"","at":18446744073709551615,"source":"typed","shown":[],"undone":false}]})",
      R"({"events":[{"reading":"き","text":"木","left":"","right":"","at":-9223372036854775808,"source":"typed","shown":[],"undone":false}]})",
      R"({"events":[{"reading":"き","text":"木","left":"","right":"","at":1e400,"source":"typed","shown":[],"undone":false}]})",
      R"({"events":[{"reading":"き","text":"木","left":"","right":"","at":true,"source":"typed","shown":[],"undone":false}]})",
      R"({"events":[{"reading":"き","text":"木","left":"","right":"","at":0,"source":"Typed","shown":[],"undone":false}]})",
      R"({"events":[{"reading":"き","text":"木","left":"","right":"","at":0,"source":"typed","shown":[],"undone":"false"}]})",
      R"({"events":[{"reading":"き","text":"木","left":"","right":"","at":0,"source":"typed","shown":["a",null],"undone":false}]})",
      R"({"events":[{"reading":"き","text":"木","left":"","right":"","at":0,"source":"typed","shown":["a",["b"]],"undone":false}]})",
      R"({"events":[{"reading":"き","text":"木","left":"","right":"","at":0,"source":"typed","shown":[{}],"undone":false}]})",
      R"({"events":[{"reading":"き","text":"木","left":"","right":"","at":0,"source":"typed","shown":[1],"shown":["b","c"],"undone":false}]})",
      R"({"events":[{"reading":"き","text":"木","left":"","right":"","at":0,"source":"typed","shown":["b"],"shown":{},"undone":false}]})",
      R"({"events":[{"reading":"き","text":"木","left":"","right":"","at":0,"source":"typed","shown":"a","undone":false}]})",
      R"({"events":[{"reading":"き","text":{"text":"x"},"left":"","right":"","at":0,"source":"typed","shown":[],"undone":false}]})",
      R"({"events":[{"reading":"き","text":"木","left":"","right":"","at":0,"source":"typed","shown":[],"undone":false,"more":{"at":[1,{"x":null}]}}]})",
      R"({"events":[{"reading":"\ud800","text":"木","left":"","right":"","at":0,"source":"typed","shown":[],"undone":false}]})",
  };
  for (const auto& text : texts) {
    SCOPED_TRACE(text);
    // A text that does not parse has nullopt as its expected result, so the direct decoder must
    // refuse malformed JSON as well as a wrong shape.
    const auto json = parseJson(text);
    const auto expected = json ? JsonValue<RawTypingBuffer>::read(*json) : std::nullopt;
    const auto decoded = decodeJson<RawTypingBuffer>(text);
    EXPECT_EQ(decoded, expected);
    // A refused text leaves nothing to write. A decoded one must also come out the same from both
    // writers.
    if (decoded) {
      EXPECT_EQ(encodeJson(*decoded), written(*decoded));
    }
  }
}

} // namespace
} // namespace tessel
