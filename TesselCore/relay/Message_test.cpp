/*
 * Checks Message in both directions: reading one JSON object into a typed kind, and writing a
 * message as one JSON object followed by a line feed. Tables drive the decoding and encoding
 * tests, and encoded lines are fed back through decode with the line feed cut off. The checks rely
 * on Message's equality, which must tell apart both kinds and member values.
 */
#include "TesselCore/relay/Message.h"

#include <cmath>
#include <gtest/gtest.h>

#include "TesselCore/relay/Printers_test.h"

#include "TesselCore/base/Json.h"

namespace tessel::MacRelay {
namespace {

using M = Message;

// A missing required member, a wrong JSON type or an unknown kind gives nothing, while extra
// members and member order do not matter. A null "sec" reads the same as an absent one, but the
// string "1" rejects the whole message. Kinds match by exact case, so "Hello" is refused.
TEST(Message, DecodesEachKindOrNothing) {
  const struct {
    const char* line;
    std::optional<Message> expected;
  } cases[] = {
      {R"({"k":"hello","v":2})", M{M::Hello{2}}},
      {R"({"k":"hello","v":1,"id":9})", M{M::Hello{1}}},
      {R"({"k":"hello"})", std::nullopt},
      {R"({"k":"state","ready":false})", M{M::State{false}}},
      {R"({"ready":true,"k":"state"})", M{M::State{true}}},
      {R"({"k":"state"})", std::nullopt},
      {R"({"k":"state","ready":1})", std::nullopt},
      {R"({"k":"text","id":3,"text":""})", M{M::Text{3, "", std::nullopt}}},
      {R"({"k":"text","id":3,"text":"こんにちは","sec":1.5})", M{M::Text{3, "こんにちは", 1.5}}},
      {R"({"k":"text","id":3,"text":"x","sec":null})", M{M::Text{3, "x", std::nullopt}}},
      {R"({"k":"text","id":3,"text":"x","sec":"1"})", std::nullopt},
      {R"({"k":"text","text":"x"})", std::nullopt},
      {R"({"k":"text","id":3})", std::nullopt},
      {R"({"k":"text","id":"3","text":"x"})", std::nullopt},
      {R"({"k":"ack","id":-4,"extra":[1]})", M{M::Ack{-4}}},
      {R"({"k":"ack"})", std::nullopt},
      {R"({"k":"refuse","id":8})", M{M::Refuse{8}}},
      {R"({"k":"key","id":5,"text":"up"})", M{M::Key{5, "up"}}},
      {R"({"k":"key","id":5,"text":"escape"})", M{M::Key{5, "escape"}}},
      {R"({"k":"key","id":5})", std::nullopt},
      {R"({"k":"typed","id":6,"text":"a"})", M{M::Typed{6, "a"}}},
      {R"({"k":"Hello","v":1})", std::nullopt},
      {R"({"k":"bye","id":1})", std::nullopt},
      {R"({"k":1})", std::nullopt},
      {R"({"v":1})", std::nullopt},
      {R"({"k":"ack","id":1,"ready":"yes"})", std::nullopt}, // any present member is type-checked
      {"{\"k\":\"ack\",\"id\":1}\r", M{M::Ack{1}}},          // a trailing CR is JSON white space
      {"", std::nullopt},
      {"[1]", std::nullopt},
      {"not json", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Message::decode(c.line), c.expected);
  }
}

TEST(Message, EncodesCompactObjectsWithOnlyTheirMembers) {
  const struct {
    Message message;
    const char* members; // the object's members, as nlohmann orders them
  } cases[] = {
      {M{M::Hello{1}}, R"({"k":"hello","v":1})"},
      {M{M::State{true}}, R"({"k":"state","ready":true})"},
      {M{M::Text{7, "a\nb", std::nullopt}}, R"({"id":7,"k":"text","text":"a\nb"})"},
      {M{M::Text{7, "x", 0.25}}, R"({"id":7,"k":"text","sec":0.25,"text":"x"})"},
      {M{M::Ack{2}}, R"({"id":2,"k":"ack"})"},
      {M{M::Refuse{2}}, R"({"id":2,"k":"refuse"})"},
      {M{M::Key{5, "up"}}, R"({"id":5,"k":"key","text":"up"})"},
      {M{M::Typed{9, "日本"}}, R"({"id":9,"k":"typed","text":"日本"})"},
  };
  // Each case is checked twice: against the exact bytes, then by decoding them back to an equal
  // message.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.members);
    const std::string line = c.message.encoded();
    EXPECT_EQ(line, std::string(c.members) + "\n");
    EXPECT_EQ(Message::decode(std::string_view(line).substr(0, line.size() - 1)), c.message);
  }
}

// JSON has no literal for NaN or infinity, so the optional "sec" is dropped rather than losing the
// whole text.
TEST(Message, NonFiniteSecIsLeftOutAndTheTextStillArrives) {
  for (const double sec : {NAN, INFINITY, -INFINITY}) {
    const std::string line = Message{M::Text{4, "keep me", sec}}.encoded();
    EXPECT_EQ(line, "{\"id\":4,\"k\":\"text\",\"text\":\"keep me\"}\n");
  }
}

// Ack and Refuse carry the same id here, so only their kind makes them unequal.
TEST(Message, ComparesSecByValue) {
  EXPECT_EQ((M{M::Text{1, "a", std::nullopt}}), (M{M::Text{1, "a", std::nullopt}}));
  EXPECT_NE((M{M::Text{1, "a", 1.0}}), (M{M::Text{1, "a", std::nullopt}}));
  EXPECT_NE((M{M::Ack{1}}), (M{M::Refuse{1}}));
}

// Ids must stay 64-bit integers throughout: INT64_MAX is above 2^53, so a detour through a double
// would change it. The text is a four-byte UTF-8 character.
TEST(Message, RoundTripsExtremeIds) {
  for (const std::int64_t id : {INT64_MIN, std::int64_t{0}, INT64_MAX}) {
    const Message message{M::Typed{id, "\xF0\x9F\x98\x80"}};
    const std::string line = message.encoded();
    EXPECT_EQ(Message::decode(std::string_view(line).substr(0, line.size() - 1)), message);
  }
}

} // namespace
} // namespace tessel::MacRelay
