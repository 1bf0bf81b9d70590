/*
 * Pins a few spellings of ICU's transform, and that ASCII and empty text come back unchanged.
 */
#include "TesselCore/base/KanaLatin.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

TEST(KanaLatin, HiraganaToLatin) {
  EXPECT_EQ(hiraganaToLatin("きゃ"), "kya");
  EXPECT_EQ(hiraganaToLatin("ぁ"), "~a");
  EXPECT_EQ(hiraganaToLatin("そうしん"), "soushin");
  EXPECT_EQ(hiraganaToLatin("abc"), "abc");
  EXPECT_EQ(hiraganaToLatin(""), "");
}

} // namespace
} // namespace tessel
