#include "TesselCore/words/import/WordImport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "TesselCore/base/Bytes.h"

namespace tessel {
namespace {

Bytes fixture(const std::string& name) {
  std::ifstream file(std::string(TESSEL_TESTDATA) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(WordImportDecode, DecodesEachEncodingOrGivesNothing) {
  const struct {
    const char* file;
    std::optional<std::string> text;
  } cases[] = {
      {"utf16le-bom.txt", "よみ\t読み\n"},
      {"utf16be-bom.txt", "よみ\t読み\n"},
      {"utf8-bom.txt", "ねこ,猫\n"},
      // The mark decides alone: invalid UTF-8 after it is not tried as Shift-JIS.
      {"utf8-bom-invalid.bin", std::nullopt},
      // Overlong UTF-8 falls back to Shift-JIS, where 0xC0 0xAF are two half-width katakana.
      {"utf8-overlong.bin", "\uFF80\uFF6F"},
      // Code page 932: NEC and IBM extensions, and 0x8160 as the fullwidth tilde.
      {"cp932.txt", "まる\t①\nたかはし\t髙橋\nから\t\uFF5E\n"},
      {"cp932-cut.bin", std::nullopt},
      {"single-byte.bin", "a"},
      {"utf16le-odd.bin", std::nullopt},
      {"utf16le-lone-surrogate.bin", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const auto bytes = fixture(c.file);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(WordImport::decode(bytes), c.text);
  }
}

TEST(WordImportDecode, ShortAndMarkOnlyData) {
  EXPECT_EQ(WordImport::decode(Bytes{}), "");
  EXPECT_EQ(WordImport::decode(Bytes{0xFF, 0xFE}), "");
  EXPECT_EQ(WordImport::decode(Bytes{0xEF, 0xBB, 0xBF}), "");
  // A lone FF is neither UTF-8 nor a Shift-JIS character.
  EXPECT_EQ(WordImport::decode(Bytes{0xFF}), std::nullopt);
  // A surrogate encoded in UTF-8 is not UTF-8; nor is it Shift-JIS.
  EXPECT_EQ(WordImport::decode(Bytes{0xED, 0xA0, 0x80}), std::nullopt);
}

} // namespace
} // namespace tessel
