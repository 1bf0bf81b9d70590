#include "Quillon/RelayModel/QrImage.h"

#include <cstring>
#include <memory>
#include <qrencode.h>
#include <string>

namespace quillon {
namespace {

constexpr uchar black = 0;
constexpr uchar white = 255;
// The lowest bit of each module byte from libqrencode says whether the module is dark; the
// other bits describe what the module belongs to.
constexpr unsigned char darkModuleBit = 0x01;
// Let libqrencode choose the smallest version that holds the text.
constexpr int smallestVersion = 0;
constexpr int caseSensitive = 1;

using QrCode = std::unique_ptr<QRcode, decltype(&QRcode_free)>;

// libqrencode takes a C string, so text with a NUL in it cannot be handed over whole; such text
// gives no code rather than a code of only its first part.
QrCode encode(std::string_view text) {
  if (text.find('\0') != std::string_view::npos) {
    return {nullptr, QRcode_free};
  }
  const std::string terminated(text);
  return {QRcode_encodeString(terminated.c_str(), smallestVersion, QR_ECLEVEL_M, QR_MODE_8,
                              caseSensitive),
          QRcode_free};
}

} // namespace

QImage qrImage(std::string_view text) {
  // libqrencode refuses empty text and text too long for the largest code.
  const QrCode code = encode(text);
  if (!code) {
    return {};
  }
  const int modules = code->width;
  const int side = (modules + 2 * qrQuietZoneModules) * qrModulePixels;
  QImage image(side, side, QImage::Format_Grayscale8);
  if (image.isNull()) {
    return {};
  }
  image.fill(white);
  for (int row = 0; row < modules; ++row) {
    const int top = (qrQuietZoneModules + row) * qrModulePixels;
    // Paint the first pixel row of the module row, then copy it down the rest of the module.
    uchar* const first = image.scanLine(top);
    for (int column = 0; column < modules; ++column) {
      if (code->data[row * modules + column] & darkModuleBit) {
        const int left = (qrQuietZoneModules + column) * qrModulePixels;
        std::memset(first + left, black, qrModulePixels);
      }
    }
    for (int pixelRow = 1; pixelRow < qrModulePixels; ++pixelRow) {
      std::memcpy(image.scanLine(top + pixelRow), first, static_cast<std::size_t>(side));
    }
  }
  return image;
}

} // namespace quillon
