#pragma once
// A report of a wrong conversion: the reading the user typed and the word they wanted. The
// report bounds both texts, says whether it may be sent, derives the pair that could be learned
// from it and writes the JSON body that the host app sends.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "TesselCore/base/Bytes.h"
#include "TesselCore/base/Uuid.h"

namespace tessel {

struct ConversionReport {
  // The most characters kept of either text.
  static constexpr std::size_t maxLength = 50;
  // The most characters of the app, system and device texts in the body.
  static constexpr std::size_t contextMaxLength = 40;
  // The longest reading and word that are learned.
  static constexpr std::size_t learnableMaxLength = 20;
  // The body's format version.
  static constexpr std::int64_t formatVersion = 2;

  // A reading (in hiragana, without spaces) and the word it should become.
  struct Learnable {
    std::string reading;
    std::string text;

    bool operator==(const Learnable&) const = default;
  };

  std::string reading; // as entered, any script
  std::string wanted;

  ConversionReport() = default;
  // Keeps the first maxLength characters of each text.
  ConversionReport(std::string_view reading, std::string_view wanted);

  // The first maxLength characters (grapheme clusters) of the text.
  static std::string clamp(std::string_view text);

  // Both texts hold more than white space, and neither is longer than maxLength (they can be
  // made longer after construction).
  bool canSend() const;
  // The trimmed reading folded to hiragana without ASCII spaces, and the trimmed word; absent
  // when either is empty or longer than learnableMaxLength, when they are equal, or when the
  // reading holds anything but hiragana.
  std::optional<Learnable> learnable() const;
  // The JSON body, keys sorted: "app", "device", "id" (upper case), "os", the trimmed "reading",
  // "v" and the trimmed "wanted"; absent unless canSend().
  std::optional<Bytes> payload(std::string_view app, std::string_view os, std::string_view device,
                               const Uuid& id) const;

  bool operator==(const ConversionReport&) const = default;
};

} // namespace tessel
