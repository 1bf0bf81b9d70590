/*
 * Checks the text form against fixed bytes, and the fixed bits and distinctness of random UUIDs.
 */
#include "TesselCore/base/Uuid.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

TEST(Uuid, TextIsUpperCaseWithFourHyphens) {
  const Uuid uuid{{0xE6, 0x21, 0xE1, 0xF8, 0xC3, 0x6C, 0x49, 0x5A, 0x93, 0xFC, 0x0C, 0x24, 0x7A,
                   0x3E, 0x6E, 0x5F}};
  EXPECT_EQ(uuid.text(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
  EXPECT_EQ(Uuid{}.text(), "00000000-0000-0000-0000-000000000000");
}

TEST(Uuid, RandomIsVersion4AndDiffers) {
  const Uuid a = Uuid::random();
  const Uuid b = Uuid::random();
  EXPECT_NE(a, b);
  for (const Uuid& uuid : {a, b}) {
    EXPECT_EQ(uuid.bytes[6] >> 4, 4);
    // The top two bits are binary 10, which is 2.
    EXPECT_EQ(uuid.bytes[8] >> 6, 2);
    // Twelve digits and two hyphens precede the first digit of byte 6.
    EXPECT_EQ(uuid.text()[14], '4');
  }
}

} // namespace
} // namespace tessel
