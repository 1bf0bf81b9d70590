#include "Quillon/RelayModel/QrImage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "TesselCore/relay/Pairing.h"
#include "TesselCore/testing/TemporaryDirectory.h"

namespace quillon {
namespace {

using tessel::test::TemporaryDirectory;
using namespace std::string_literals;

constexpr int quietZoneSides = 2 * qrQuietZoneModules;
constexpr int smallestCode = 21; // modules of a version 1 code
constexpr int largestCode = 177; // modules of a version 40 code
constexpr int modulesPerVersion = 4;
// The most 8-bit bytes a version 40 code holds at level M.
constexpr std::size_t largestText = 2331;

std::string pairingUrl(const std::string& peer) {
  tessel::Bytes key(tessel::MacRelay::relayKeyLength);
  for (std::size_t i = 0; i < key.size(); ++i) {
    key[i] = static_cast<std::uint8_t>(0xF0 + 7 * i);
  }
  return tessel::MacRelay::pairURL(peer, key).value_or("");
}

// What zbarimg reads from the image file: each code's text ends with a newline. Absent when it
// finds no code or cannot run.
std::optional<std::string> decodeWithZbar(const std::filesystem::path& png) {
  const std::string command = "zbarimg --raw -q '" + png.string() + "'";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return std::nullopt;
  }
  std::string output;
  char buffer[4096];
  for (std::size_t count; (count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    output.append(buffer, count);
  }
  if (::pclose(pipe) != 0) {
    return std::nullopt;
  }
  return output;
}

TEST(QrImageContents, DecodesToTheExactText) {
  const std::vector<std::string> texts = {
      // The peer name is percent-encoded in the URL: apostrophe, umlaut, CJK and an emoji.
      pairingUrl("Jörg’s ThinkPad 東京 🖥"),
      // A long name needs a larger version, with alignment patterns all over the code.
      pairingUrl(std::string(300, 'n')),
  };
  const TemporaryDirectory directory("quillon-qr");
  for (std::size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(texts[i]);
    ASSERT_FALSE(texts[i].empty());
    const QImage image = qrImage(texts[i]);
    ASSERT_FALSE(image.isNull());
    const auto png = directory.path() / ("code" + std::to_string(i) + ".png");
    ASSERT_TRUE(image.save(QString::fromStdString(png.string()), "PNG"));
    EXPECT_EQ(decodeWithZbar(png), texts[i] + "\n");
  }
}

// The image as a grid of cells of the module size, true for black; absent, with a test
// failure, when the image is not made of whole single-colour black or white cells.
std::optional<std::vector<std::vector<bool>>> cellsOf(const QImage& image) {
  const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
  if (gray.width() != gray.height() || gray.width() % qrModulePixels != 0) {
    ADD_FAILURE() << "image of " << gray.width() << "x" << gray.height();
    return std::nullopt;
  }
  const int cells = gray.width() / qrModulePixels;
  std::vector<std::vector<bool>> black(cells, std::vector<bool>(cells));
  for (int y = 0; y < gray.height(); ++y) {
    const uchar* line = gray.constScanLine(y);
    for (int x = 0; x < gray.width(); ++x) {
      const int cellY = y / qrModulePixels;
      const int cellX = x / qrModulePixels;
      if (line[x] != 0 && line[x] != 255) {
        ADD_FAILURE() << "grey pixel at " << x << "," << y;
        return std::nullopt;
      }
      const bool isBlack = line[x] == 0;
      const bool cornerOfCell = x % qrModulePixels == 0 && y % qrModulePixels == 0;
      if (cornerOfCell) {
        black[cellY][cellX] = isBlack;
      } else if (black[cellY][cellX] != isBlack) {
        ADD_FAILURE() << "cell " << cellX << "," << cellY << " is not of one colour";
        return std::nullopt;
      }
    }
  }
  return black;
}

TEST(QrImageLayout, WholeModulesInsideAWhiteQuietZone) {
  const std::vector<std::string> texts = {pairingUrl("Ana’s desk"), "x",
                                          std::string(largestText, 'x')};
  for (const auto& text : texts) {
    SCOPED_TRACE(text.size());
    const QImage image = qrImage(text);
    ASSERT_FALSE(image.isNull());
    const auto cells = cellsOf(image);
    ASSERT_TRUE(cells);
    const int side = static_cast<int>(cells->size());
    const int modules = side - quietZoneSides;
    EXPECT_EQ(image.width(), (modules + quietZoneSides) * qrModulePixels);
    ASSERT_GE(modules, smallestCode);
    ASSERT_LE(modules, largestCode);
    EXPECT_EQ((modules - smallestCode) % modulesPerVersion, 0) << modules << " modules";

    for (int y = 0; y < side; ++y) {
      for (int x = 0; x < side; ++x) {
        const bool inQuietZone = x < qrQuietZoneModules || y < qrQuietZoneModules ||
                                 x >= side - qrQuietZoneModules || y >= side - qrQuietZoneModules;
        if (inQuietZone) {
          ASSERT_FALSE((*cells)[y][x]) << "black cell " << x << "," << y << " in the quiet zone";
        }
      }
    }
    // The finder patterns' outer corners touch the quiet zone: the code starts right after it.
    const int first = qrQuietZoneModules;
    const int last = side - qrQuietZoneModules - 1;
    EXPECT_TRUE((*cells)[first][first]);
    EXPECT_TRUE((*cells)[first][last]);
    EXPECT_TRUE((*cells)[last][first]);
  }
  // The largest text fills the largest code.
  EXPECT_EQ(qrImage(std::string(largestText, 'x')).width(),
            (largestCode + quietZoneSides) * qrModulePixels);
}

TEST(QrImageFailures, TextThatCannotBeEncodedGivesANullImage) {
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"empty text", ""},
      {"a NUL inside", "tessel://mac-pair?peer=a\0b"s},
      {"a NUL at the end", "tessel://mac-pair\0"s},
      {"more than the largest code holds", std::string(largestText + 1, 'x')},
  };
  for (const auto& [name, text] : cases) {
    EXPECT_TRUE(qrImage(text).isNull()) << name;
  }
}

} // namespace
} // namespace quillon
