#pragma once
// The pairing QR code as an image.

#include <QImage>
#include <string_view>

namespace quillon {

// Pixels per QR module, and the quiet zone around the code, in modules.
inline constexpr int qrModulePixels = 10;
inline constexpr int qrQuietZoneModules = 4;

// The text as a QR code at error-correction level M, black modules on white, 10 pixels per
// module with a 4-module quiet zone; a null image when the text cannot be encoded.
QImage qrImage(std::string_view text);

} // namespace quillon
