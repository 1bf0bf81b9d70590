/*
 * Tests both base64 forms with round trips, fixed texts and malformed input.
 */
#include "TesselCore/base/Base64.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

TEST(Base64, RoundTripsEveryLengthAroundAQuantum) {
  for (std::size_t length = 0; length <= 34; ++length) {
    Bytes bytes(length);
    for (std::size_t index = 0; index < length; ++index) {
      // The cast wraps modulo 256, so 0xFB is followed by 0x20. The leading 0xFB makes each
      // non-empty text start with "+", so the URL form has a character to translate at every
      // length.
      bytes[index] = static_cast<std::uint8_t>(0xFB + index * 37);
    }
    SCOPED_TRACE(length);
    EXPECT_EQ(base64Decode(base64Encode(bytes)), bytes);
    EXPECT_EQ(base64UrlDecode(base64UrlEncode(bytes)), bytes);
  }
}

TEST(Base64, UrlFormUsesUrlSafeAlphabetWithoutPadding) {
  // The first three bytes split into the values 62, 63, 62, 63, the two characters in which the
  // alphabets differ.
  const Bytes bytes = {0xFB, 0xFF, 0xBF, 0x00};
  EXPECT_EQ(base64Encode(bytes), "+/+/AA==");
  EXPECT_EQ(base64UrlEncode(bytes), "-_-_AA");
  // 32 bytes take 11 groups, 44 characters, of which one is padding.
  EXPECT_EQ(base64UrlEncode(Bytes(32, 0xFF)).size(), 43u);
}

TEST(Base64, RejectsMalformedText) {
  // The texts of four or eight characters pass the length check and must fail on their characters.
  const char* cases[] = {"A",    "AB",   "ABC",   "AB=C", "A===", "====",
                         "AB C", " ABC", "ABC\n", "QQ=?", "-_AA", "AB==AB=="};
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(base64Decode(text), std::nullopt);
  }
}

TEST(Base64, UrlDecodingAcceptsOptionalPadding) {
  EXPECT_EQ(base64UrlDecode("QQ"), toBytes("A"));
  EXPECT_EQ(base64UrlDecode("QQ=="), toBytes("A"));
  EXPECT_EQ(base64UrlDecode("Q"), std::nullopt);
  // Five characters are filled up to eight, which leaves "=" inside the body.
  EXPECT_EQ(base64UrlDecode("QQ==="), std::nullopt);
  EXPECT_EQ(base64UrlDecode("Q!=="), std::nullopt);
  EXPECT_EQ(base64UrlDecode(""), Bytes{});
}

} // namespace
} // namespace tessel
