/*
 * Exercises Url::parse and text() on whole URLs, then the query functions by themselves. Decoded
 * queries are compared as whole item lists, so order, duplicates and the difference between an
 * absent and an empty value all count. Table-driven tests wrap each input in SCOPED_TRACE, which
 * names the failing entry.
 */
#include "TesselCore/base/Url.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

TEST(Url, ParsesTheParts) {
  const auto url = Url::parse("tessel://user@mac-pair:8080/a/b?peer=x&key=y#top");
  ASSERT_TRUE(url);
  EXPECT_EQ(url->scheme, "tessel");
  EXPECT_EQ(url->host, "mac-pair");
  EXPECT_EQ(url->port, 8080);
  EXPECT_EQ(url->path, "/a/b");
  EXPECT_EQ(url->query, "peer=x&key=y");
  EXPECT_EQ(url->fragment, "top");
}

TEST(Url, KeepsHostAsWrittenAndRoundTripsText) {
  const char* texts[] = {"tessel://Mac-Pair?peer=a", "http://[::1]:80/x", "tessel://mac-pair",
                         "tessel://mac-pair?", "a+b.c-d://h/p#"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    const auto url = Url::parse(text);
    ASSERT_TRUE(url);
    EXPECT_EQ(url->text(), text);
  }
  EXPECT_EQ(Url::parse("tessel://Mac-Pair")->host, "Mac-Pair");
}

TEST(Url, RejectsWhatIsNotAUrl) {
  // The port 99999 is all digits but exceeds 65535, and "tessel:mac-pair" has a scheme but no
  // "//".
  const char* texts[] = {"",
                         "mac-pair?peer=a",
                         "1tessel://x",
                         "tessel:mac-pair",
                         "tessel://a b",
                         "tessel://mac-pair?peer=ä",
                         "tessel://h:99999",
                         "tessel://h:x",
                         "tessel://h?a=<b>",
                         "tessel://h\n"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Url::parse(text), std::nullopt);
  }
}

TEST(UrlQuery, EncodesEverythingButUnreservedCharacters) {
  EXPECT_EQ(encodeQuery({{"peer", "Ada's Mac 2+2=4&"}, {"key", "aZ0-_.~"}}),
            "peer=Ada%27s%20Mac%202%2B2%3D4%26&key=aZ0-_.~");
  EXPECT_EQ(encodeQuery({{"flag", std::nullopt}, {"名前", "値"}}),
            "flag&%E5%90%8D%E5%89%8D=%E5%80%A4");
}

TEST(UrlQuery, DecodesItemsInOrderWithPlusAsPlus) {
  const auto items = decodeQuery("peer=a+b%20c&flag&empty=&peer=second&=x");
  ASSERT_TRUE(items);
  // "flag" has no value, "empty=" has an empty one, and "=x" has an empty name.
  const std::vector<QueryItem> expected = {
      {"peer", "a+b c"}, {"flag", std::nullopt}, {"empty", ""}, {"peer", "second"}, {"", "x"}};
  EXPECT_EQ(*items, expected);
  EXPECT_EQ(firstValue(*items, "peer"), "a+b c");
  // An item without a value and a missing item give the same answer here.
  EXPECT_EQ(firstValue(*items, "flag"), std::nullopt);
  EXPECT_EQ(firstValue(*items, "missing"), std::nullopt);
}

TEST(UrlQuery, RoundTripsArbitraryText) {
  // The "%" of "%25" must itself be escaped, giving "%2525", or decoding would turn it into a bare
  // "%".
  const std::vector<QueryItem> items = {{"peer", "Mac mini (2) — 居間 😀"}, {"a&b=c", "%25+/?#"}};
  EXPECT_EQ(decodeQuery(encodeQuery(items)), items);
}

TEST(UrlQuery, RejectsMalformedEscapes) {
  // The last two hold well-formed escapes whose bytes are not UTF-8: "%E5%90" stops after two
  // bytes of three.
  const char* queries[] = {"a=%", "a=%4", "a=%G1", "%zz=1", "a=%FF", "a=%E5%90"};
  for (const char* query : queries) {
    SCOPED_TRACE(query);
    EXPECT_EQ(decodeQuery(query), std::nullopt);
  }
}

} // namespace
} // namespace tessel
