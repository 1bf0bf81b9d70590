/*
 * Converts between bytes and base64 text with OpenSSL's block functions. The URL forms are a layer
 * over the standard ones: encoding swaps two characters and drops the padding, decoding undoes
 * both and hands over to base64Decode, whose checks thus cover both alphabets.
 */
#include "TesselCore/base/Base64.h"

#include <algorithm>
#include <openssl/evp.h>

namespace tessel {
namespace {

// Characters in one base64 group, which stands for three bytes.
constexpr std::size_t quantum = 4;

bool isStandardBase64Character(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/';
}

} // namespace

std::string base64Encode(std::span<const std::uint8_t> bytes) {
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 = 2 groups, so 8 characters.
  std::string text(quantum * ((bytes.size() + 2) / 3), '\0');
  // EVP_EncodeBlock writes a terminating NUL after the encoded text.
  text.push_back('\0');
  const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                      static_cast<int>(bytes.size()));
  // The returned count leaves out the NUL, so this cuts it off again.
  text.resize(static_cast<std::size_t>(written));
  return text;
}

std::optional<Bytes> base64Decode(std::string_view text) {
  if (text.size() % quantum != 0) {
    return std::nullopt;
  }
  // EVP_DecodeBlock tolerates surrounding white space and does not report padding, so the
  // alphabet and the padding are checked here first.
  const std::size_t padding = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
  const auto body = text.substr(0, text.size() - padding);
  // Also catches misplaced padding: "A===" loses two "=" and leaves "A=", and "=" is not in the
  // alphabet.
  if (!std::all_of(body.begin(), body.end(), isStandardBase64Character)) {
    return std::nullopt;
  }
  Bytes bytes(text.size() / quantum * 3);
  const int decoded =
      EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                      static_cast<int>(text.size()));
  if (decoded < 0) {
    return std::nullopt;
  }
  // Padding is decoded as zero bytes: "QQ==" gives 3, less 2 for the padding, so 1 byte.
  bytes.resize(static_cast<std::size_t>(decoded) - padding);
  return bytes;
}

std::string base64UrlEncode(std::span<const std::uint8_t> bytes) {
  std::string text = base64Encode(bytes);
  std::erase(text, '=');
  std::replace(text.begin(), text.end(), '+', '-');
  std::replace(text.begin(), text.end(), '/', '_');
  return text;
}

std::optional<Bytes> base64UrlDecode(std::string_view text) {
  std::string standard(text);
  std::replace(standard.begin(), standard.end(), '-', '+');
  std::replace(standard.begin(), standard.end(), '_', '/');
  // Text that is already padded stays as it is. A single leftover character becomes "Q===", which
  // base64Decode refuses.
  while (standard.size() % quantum != 0) {
    standard.push_back('=');
  }
  return base64Decode(standard);
}

} // namespace tessel
