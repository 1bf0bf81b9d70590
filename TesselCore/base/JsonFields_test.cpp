/*
 * Declares two strict records and one lenient template beside their field tables, then checks that
 * reading, writing and name lookup follow those tables. Text goes through decodeJson into a record
 * and back out through encodeJson or writeFieldsInOrder, and defaulted equality compares the
 * results member by member. The tables stand at tessel scope ahead of the tests, because JsonValue
 * chooses its reader from them when a test instantiates it. Expected records are positional
 * aggregates, so reordering a record's members changes what those initialisers mean.
 */
#include "TesselCore/base/JsonFields.h"

#include <cmath>
#include <gtest/gtest.h>

namespace tessel {

struct Pin {
  std::int64_t id = 0;
  std::string label;
  std::optional<double> weight;
  std::vector<int> counts;
  bool pinned = true; // defaulted: keeps true when missing

  bool operator==(const Pin&) const = default;
};

template <>
inline constexpr auto jsonFields<Pin> =
    std::tuple{field("id", &Pin::id), field("label", &Pin::label), field("weight", &Pin::weight),
               field("counts", &Pin::counts), defaultedField("pinned", &Pin::pinned)};

// Holds Pin in an optional list and in a map, so reading a Board reaches Pin's table by both
// routes. title is required despite its default: strict reading fails when it is missing instead
// of falling back to "untitled".
struct Board {
  std::string title = "untitled";
  std::optional<std::vector<Pin>> pins;
  std::map<std::string, Pin> named;

  bool operator==(const Board&) const = default;
};

template <>
inline constexpr auto jsonFields<Board> = std::tuple{
    field("title", &Board::title), field("pins", &Board::pins), field("named", &Board::named)};

// A record read leniently, in both lenient forms.
template <FieldReading reading> struct Loose {
  int count = 1;
  std::optional<std::string> tag;

  bool operator==(const Loose&) const = default;
};

template <FieldReading reading>
inline constexpr auto jsonFields<Loose<reading>> =
    std::tuple{field("count", &Loose<reading>::count), field("tag", &Loose<reading>::tag)};
// The template argument becomes the reading mode, so two otherwise equal types take different
// branches in JsonValue::read.
template <FieldReading reading>
inline constexpr FieldReading fieldReading<Loose<reading>> = reading;

namespace {

TEST(JsonFields, ReadsStrictlyByTheTable) {
  const struct {
    const char* text;
    std::optional<Pin> expected;
  } cases[] = {
      {R"({"id":1,"label":"a","counts":[]})", Pin{1, "a", std::nullopt, {}, true}},
      {R"({"id":1,"label":"a","counts":[2],"weight":0.5,"pinned":false,"x":{}})",
       Pin{1, "a", 0.5, {2}, false}},
      {R"({"id":1,"label":"a","counts":[],"weight":null,"pinned":null})",
       Pin{1, "a", std::nullopt, {}, true}},
      {R"({"label":"a","counts":[]})", std::nullopt},                       // required missing
      {R"({"id":null,"label":"a","counts":[]})", std::nullopt},             // required null
      {R"({"id":1,"label":"a","counts":[],"weight":"x"})", std::nullopt},   // optional, bad type
      {R"({"id":1,"label":"a","counts":[],"pinned":"yes"})", std::nullopt}, // defaulted, bad type
      {R"({"id":1,"label":"a","counts":["1"]})", std::nullopt},             // bad element
      {R"([1])", std::nullopt},                                             // not an object
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(decodeJson<Pin>(c.text), c.expected);
  }
}

TEST(JsonFields, WritesPresentMembersAndRoundTripsNestedRecords) {
  const Pin bare{7, "b", std::nullopt, {1, 2}, true};
  // Compared as documents, so member order does not matter here. The absent weight is left out,
  // while pinned is written although it equals its default.
  EXPECT_EQ(JsonValue<Pin>::write(bare),
            Json::parse(R"({"id":7,"label":"b","counts":[1,2],"pinned":true})"));

  const Board board{"t", std::vector{bare, Pin{8, "c", 2.5, {}, false}}, {{"k", bare}}};
  EXPECT_EQ(decodeJson<Board>(*encodeJson(board)), board);
  // A nested record that fails fails the whole record.
  EXPECT_FALSE(decodeJson<Board>(R"({"title":"t","named":{"k":{"id":1}}})"));
}

TEST(JsonFields, WritesInTableOrderWhenAsked) {
  const Pin pin{7, "b", 0.5, {1}, false};
  // The table puts weight before counts; a Json object, sorted by key, would put counts first.
  EXPECT_EQ(serializeJson(writeFieldsInOrder(pin)),
            R"({"id":7,"label":"b","weight":0.5,"counts":[1],"pinned":false})");
  const Board board{"t", std::nullopt, {{"k", Pin{1, "a", std::nullopt, {}, true}}}};
  // Only the outer record keeps its table order. The nested Pin is written by JsonValue as a Json,
  // whose keys are sorted, so counts comes before id.
  EXPECT_EQ(serializeJson(writeFieldsInOrder(board)),
            R"({"title":"t","named":{"k":{"counts":[],"id":1,"label":"a","pinned":true}}})");
  EXPECT_FALSE(serializeJson(writeFieldsInOrder(Pin{1, "a", std::nan(""), {}, true})));
}

TEST(JsonFields, RefusesToWriteNonFiniteNumbers) {
  EXPECT_FALSE(encodeJson(Pin{1, "a", std::nan(""), {}, true}));
}

TEST(JsonFields, LenientReadingKeepsTheDefaultOfEveryBadMember) {
  const auto json = Json::parse(R"({"id":"nine","label":"kept","weight":[],"counts":[3]})");
  // The parentheses around the expected Pin stop the preprocessor from splitting its commas into
  // macro arguments.
  EXPECT_EQ(readFieldsLeniently<Pin>(json), (Pin{0, "kept", std::nullopt, {3}, true}));
  const Pin start{5, "start", 1.0, {}, false};
  EXPECT_EQ(readFieldsLeniently(Json::array(), start), start);
  // A null returns before the member is assigned, so the starting weight of 1.0 survives.
  EXPECT_EQ(readFieldsLeniently(Json::parse(R"({"weight":null})"), start), start);
}

TEST(JsonFields, JsonValueReadsAsTheRecordsFieldReadingSays) {
  using Lenient = Loose<FieldReading::lenient>;
  using AnyValue = Loose<FieldReading::lenientAnyValue>;
  // The two modes part only on a value that is not an object: lenient gives nothing,
  // lenientAnyValue gives the default record with count 1.
  const struct {
    const char* text;
    std::optional<Lenient> lenient;
    std::optional<AnyValue> anyValue;
  } cases[] = {
      {R"({"count":3,"tag":"t"})", Lenient{3, "t"}, AnyValue{3, "t"}},
      {R"({"count":"3","tag":4})", Lenient{}, AnyValue{}},
      {R"({"count":null})", Lenient{}, AnyValue{}},
      {R"([{"count":3}])", std::nullopt, AnyValue{}},
      {R"("text")", std::nullopt, AnyValue{}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(decodeJson<Lenient>(c.text), c.lenient);
    EXPECT_EQ(decodeJson<AnyValue>(c.text), c.anyValue);
  }
  EXPECT_EQ(decodeJson<Pin>(R"({"id":"1","label":"a","counts":[]})"), std::nullopt);
}

TEST(JsonFields, FieldNameFindsAMembersNameInTheTable) {
  // Checked at compile time. fieldName compares only pointers of the same member type, so label is
  // matched against std::string members alone.
  static_assert(fieldName(&Pin::label) == "label");
  static_assert(fieldName(&Pin::pinned) == "pinned");
  static_assert(fieldName(&Board::pins) == "pins");
}

} // namespace
} // namespace tessel
