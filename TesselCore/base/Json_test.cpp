/*
 * Pins down how JSON text becomes C++ values and back: which numbers each type accepts, when a bad
 * member fails the record around it, and what the writers leave out, replace or refuse.
 * Table-driven tests trace each text, so a failure names its case. Number tests call parseJson
 * first and JsonValue's read second, which keeps text that is not JSON apart from a value that
 * does not fit. Record tests pass Sample through decodeJson and encodeJson, which rely on its
 * field table.
 */
#include "TesselCore/base/Json.h"

#include "TesselCore/base/JsonFields.h"

#include <cfloat>
#include <cmath>
#include <gtest/gtest.h>

namespace tessel {
namespace {

// A small record exercising every kind of member the reader supports.
struct Sample {
  std::int64_t id = 0;
  std::string name;
  std::optional<double> score;
  std::optional<Moment> at;
  // Required like id and name: an empty list must be written as [], since a missing counts fails
  // the record.
  std::vector<int> counts;
  std::optional<Bytes> blob;

  bool operator==(const Sample&) const = default;
};

} // namespace

// The unnamed namespace closes above and reopens below because a specialisation must be declared
// in a namespace enclosing its template, and jsonFields belongs to tessel.
template <>
inline constexpr auto jsonFields<Sample> = std::tuple{
    field("id", &Sample::id), field("name", &Sample::name),     field("score", &Sample::score),
    field("at", &Sample::at), field("counts", &Sample::counts), field("blob", &Sample::blob),
};

namespace {

// Failure travels outwards: the text "2" inside counts fails the list, and the failed list fails
// the record. An optional member excuses only a missing or null value, so a score of "high" fails
// too.
TEST(JsonReader, DecodesOrFailsTheWholeRecord) {
  const struct {
    const char* text;
    bool decodes;
  } cases[] = {
      {R"({"id":1,"name":"a","counts":[]})", true},
      {R"({"id":1,"name":"a","counts":[],"unknown":{"x":1}})", true},
      {R"({"id":1,"name":"a","counts":[],"score":null,"at":null})", true},
      {R"({"name":"a","counts":[]})", false},                       // required missing
      {R"({"id":null,"name":"a","counts":[]})", false},             // required null
      {R"({"id":"1","name":"a","counts":[]})", false},              // wrong type
      {R"({"id":1,"name":"a","counts":[1,"2"]})", false},           // bad list element
      {R"({"id":1,"name":"a","counts":[],"score":"high"})", false}, // optional of wrong type
      {R"({"id":1,"name":"a","counts":[],"blob":"not base64!"})", false},
      {R"({"id":1.5,"name":"a","counts":[]})", false},                 // not an integer
      {R"({"id":1.0,"name":"a","counts":[]})", true},                  // integral float
      {R"({"id":9223372036854775808,"name":"a","counts":[]})", false}, // out of range
      {R"({"id":1,"name":"a","counts":[2147483648]})", false},         // out of int range
      {R"([1,2])", false},
      {R"("text")", false},
      {R"({"id":1,"name":"a","counts":[]} trailing)", false},
      {"{\"id\":1,\"name\":\"\xff\",\"counts\":[]}", false}, // ill-formed UTF-8
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(decodeJson<Sample>(c.text).has_value(), c.decodes);
  }
}

// Integers are read exactly: a number that does not fit fails the member, and a float is taken
// only when it stands exactly for the integer written, which below 2^53 it always does.
TEST(JsonValue, IntegersAreExactOrFail) {
  // Both widths read the same parsed value, so a row shows where only the narrower one refuses:
  // 2147483648 is one past the largest int but fits 64 bits.
  const struct {
    const char* text;
    std::optional<std::int64_t> asInt64;
    std::optional<int> asInt;
  } cases[] = {
      {"0", 0, 0},
      {"-0", 0, 0},
      {"9223372036854775807", INT64_MAX, std::nullopt},
      {"-9223372036854775808", INT64_MIN, std::nullopt},
      // One past either end: the parser falls back to a double, which rounds onto the end.
      {"9223372036854775808", std::nullopt, std::nullopt},
      {"-9223372036854775809", std::nullopt, std::nullopt},
      {"18446744073709551615", std::nullopt, std::nullopt},
      {"18446744073709551616", std::nullopt, std::nullopt},
      {"2147483647", 2147483647, 2147483647},
      {"-2147483648", -2147483648LL, INT32_MIN},
      {"2147483648", 2147483648LL, std::nullopt},
      {"-2147483649", -2147483649LL, std::nullopt},
      // Whole-valued floats below 2^53 stand exactly for what was written.
      {"8.0", 8, 8},
      {"-8.0", -8, -8},
      {"-0.0", 0, 0},
      {"1e3", 1000, 1000},
      {"2147483647.0", 2147483647, 2147483647},
      {"2147483648.0", 2147483648LL, std::nullopt},
      {"9007199254740991.0", 9007199254740991LL, std::nullopt},
      {"-9007199254740991.0", -9007199254740991LL, std::nullopt},
      // From 2^53 on a double no longer tells neighbouring integers apart: 2^53 + 1 parses as
      // 2^53, so 2^53 itself is refused too.
      {"9007199254740992.0", std::nullopt, std::nullopt},
      {"9007199254740993.0", std::nullopt, std::nullopt},
      {"-9007199254740992.0", std::nullopt, std::nullopt},
      {"9.3e18", std::nullopt, std::nullopt},
      {"-9.223372036854775808e18", std::nullopt, std::nullopt},
      {"1e300", std::nullopt, std::nullopt},
      {"0.5", std::nullopt, std::nullopt},
      {"-1.5", std::nullopt, std::nullopt},
      {"4.000000000000001", std::nullopt, std::nullopt},
      {"true", std::nullopt, std::nullopt},
      {"\"1\"", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto json = parseJson(c.text);
    // The text must parse, so an absent result below comes from the read and not from the parser.
    ASSERT_TRUE(json);
    EXPECT_EQ(JsonValue<std::int64_t>::read(*json), c.asInt64);
    EXPECT_EQ(JsonValue<int>::read(*json), c.asInt);
  }
}

// The upper limit is 2^32 - 1 = 4294967295, accepted as an integer or as a whole-valued float. One
// more, or a negative number, is absent instead of wrapping round.
TEST(JsonValue, UnsignedThirtyTwoBitIntegersCoverTheirRangeOnly) {
  const struct {
    const char* text;
    std::optional<std::uint32_t> value;
  } cases[] = {
      {"0", 0u},
      {"4294967295", 4294967295u},
      {"4294967295.0", 4294967295u},
      {"4294967296", std::nullopt},
      {"-1", std::nullopt},
      {"0.5", std::nullopt},
      {"\"7\"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto json = parseJson(c.text);
    ASSERT_TRUE(json);
    EXPECT_EQ(JsonValue<std::uint32_t>::read(*json), c.value);
  }
}

// A float beyond float range would turn infinite once read; one that rounds onto the largest
// float is still that float.
TEST(JsonValue, FloatsReadWithinFloatRangeAndWriteTheirShortestForm) {
  // Unlike integers, floats may round: 16777217 is 2^24 + 1, which a float cannot hold, so it
  // reads as 16777216, and 1e-50 underflows to zero. The two long numbers sit at the midpoint
  // between FLT_MAX and 2^128: the one just below rounds down to FLT_MAX, while the one on it
  // would round to infinity and is refused.
  const struct {
    const char* text;
    std::optional<float> value;
  } cases[] = {
      {"0.1", 0.1f},
      {"-3", -3.0f},
      {"16777217", 16777216.0f},
      {"1e-50", 0.0f},
      {"3.4028235e38", FLT_MAX},
      {"-3.4028235677973362e38", -FLT_MAX},
      {"3.4028235677973366e38", std::nullopt},
      {"-1e39", std::nullopt},
      {"1e300", std::nullopt},
      {"true", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto json = parseJson(c.text);
    ASSERT_TRUE(json);
    EXPECT_EQ(JsonValue<float>::read(*json), c.value);
  }

  // Widened to a double, 0.1f would print as 0.10000000149011612; the shortest text that reads
  // back as the same float is expected instead.
  EXPECT_EQ(serializeJson(JsonValue<float>::write(0.1f)), "0.1");
  EXPECT_EQ(serializeJson(JsonValue<float>::write(-13.5f)), "-13.5");
  // A whole value is written without a fraction, where nlohmann prints a double of the same value
  // as -3.0.
  EXPECT_EQ(serializeJson(JsonValue<float>::write(-3.0f)), "-3");
  EXPECT_EQ(serializeJson(JsonValue<float>::write(8388607.5f)), "8388607.5");
  EXPECT_EQ(serializeJson(JsonValue<float>::write(1e30f)), "1e+30");
  // Covers the extremes of the range, the smallest normal float and the smallest subnormal one.
  // Equality treats -0.0f and 0.0f alike, so that row holds whichever sign comes back.
  for (const float value : {0.1f, 0.3f, -0.2f, 2.5f, -0.0f, 8388607.5f, FLT_MAX, -FLT_MAX, FLT_MIN,
                            1e-45f, 16777216.0f}) {
    SCOPED_TRACE(value);
    const auto text = serializeJson(JsonValue<float>::write(value));
    ASSERT_TRUE(text);
    EXPECT_EQ(decodeJson<float>(*text), value);
  }
  // Writing the value still yields a Json; the refusal comes from serializeJson.
  EXPECT_EQ(serializeJson(JsonValue<float>::write(INFINITY)), std::nullopt);
}

TEST(JsonValue, DequesAreArrays) {
  const std::deque<std::string> words{"a", "い"};
  const auto text = encodeJson(words);
  EXPECT_EQ(text, R"(["a","い"])");
  EXPECT_EQ(decodeJson<std::deque<std::string>>(*text), words);
  // One element of the wrong type fails the whole deque, as it does for a vector.
  EXPECT_EQ(decodeJson<std::deque<std::string>>(R"(["a",1])"), std::nullopt);
}

TEST(JsonReader, NullAndMissingOptionalsAreAbsent) {
  const auto sample = decodeJson<Sample>(R"({"id":-7,"name":"x","counts":[3],"score":null})");
  ASSERT_TRUE(sample);
  EXPECT_EQ(sample->id, -7);
  // score is null in the text and at is missing from it; both come out the same.
  EXPECT_EQ(sample->score, std::nullopt);
  EXPECT_EQ(sample->at, std::nullopt);
}

TEST(JsonWriter, LeavesAbsentOptionalsOutAndRoundTrips) {
  const Sample bare{.id = 3, .name = "名", .counts = {1, 2}};
  // Members come out sorted by key, so counts precedes id although the table starts with id.
  EXPECT_EQ(encodeJson(bare), R"({"counts":[1,2],"id":3,"name":"名"})");

  // Values that are easily damaged on the way: the lowest 64-bit integer, text that needs
  // escaping, a negative fraction, an empty list, and the byte values 0 and 255.
  const Sample full{.id = INT64_MIN,
                    .name = "é\n\"",
                    .score = 2.5,
                    .at = Moment{-1.25},
                    .counts = {},
                    .blob = Bytes{0, 255}};
  const auto text = encodeJson(full);
  ASSERT_TRUE(text);
  EXPECT_EQ(decodeJson<Sample>(*text), full);
}

TEST(JsonWriter, RefusesNonFiniteNumbersAnywhere) {
  const double values[] = {NAN, INFINITY, -INFINITY};
  for (const double value : values) {
    EXPECT_EQ(encodeJson(Sample{.score = value}), std::nullopt);
    // In an nlohmann initialiser list, a pair becomes an object member only when its first element
    // is a string. So the value sits in an array here and in a nested object on the next line, and
    // both depths must be searched.
    EXPECT_EQ(serializeJson(Json{{"nested", {1.0, value}}}), std::nullopt);
    EXPECT_EQ(serializeJson(OrderedJson{{"nested", {{"x", value}}}}), std::nullopt);
  }
}

TEST(JsonWriter, ReplacesIllFormedUtf8InsteadOfFailing) {
  // The byte FF cannot occur in UTF-8, so it is written as U+FFFD, the bytes EF BF BD. Reading is
  // stricter: the same byte in a text fails the decoding.
  EXPECT_EQ(serializeJson(Json("a\xff")), "\"a\xEF\xBF\xBD\"");
}

TEST(JsonWriter, IndentsByTwoSpacesAndEndsWithALineFeedWhenAsked) {
  const Json value = Json::parse(R"({"b":[1,2.5],"a":{"c":"日本"},"e":{}})");
  EXPECT_EQ(serializeJson(value), R"({"a":{"c":"日本"},"b":[1,2.5],"e":{}})");
  // The empty object stays on one line as {}, and the closing line feed belongs to this layout
  // only.
  EXPECT_EQ(serializeJson(value, JsonLayout::indented),
            "{\n  \"a\": {\n    \"c\": \"日本\"\n  },\n  \"b\": [\n    1,\n    2.5\n  ],\n"
            "  \"e\": {}\n}\n");
  // The layout does not change the rule on non-finite numbers.
  EXPECT_EQ(serializeJson(Json(NAN), JsonLayout::indented), std::nullopt);
}

TEST(JsonValue, MapsFailWhenAnyValueFails) {
  using Counts = std::map<std::string, int, std::less<>>;
  // The map's comparator is std::less<>, so reading must work for maps with a comparator other
  // than the default.
  EXPECT_EQ(decodeJson<Counts>(R"({"a":1,"b":2})"), (Counts{{"a", 1}, {"b", 2}}));
  // A boolean is not taken as the number 1, and the good member a is not kept on its own.
  EXPECT_EQ(decodeJson<Counts>(R"({"a":1,"b":true})"), std::nullopt);
}

} // namespace
} // namespace tessel
