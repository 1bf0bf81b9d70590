#pragma once
// JSON text written piece by piece, for records too large to build as a document first: each
// scalar is printed exactly as serializeJson prints it inside a document (compact, UTF-8 as is,
// ill-formed bytes as U+FFFD); the caller writes the brackets, commas and colons, and the
// members of an object in a document's order (by their bytes).

#include <cstddef>
#include <string>
#include <string_view>

#include "TesselCore/base/Json.h"

namespace tessel {

class JsonPrinter {
public:
  // Appends to `out`, which must outlive the printer.
  explicit JsonPrinter(std::string& out);

  // False when the value is a number that is not finite, which fails the whole text.
  bool print(const Json& value);
  void text(std::string_view text);
  void mark(char character) { out_.push_back(character); }
  // An array of count elements, each written by element(index), which returns false for a
  // number that is not finite; false when any did.
  template <class Element> bool array(std::size_t count, Element element) {
    mark('[');
    bool finite = true;
    for (std::size_t index = 0; index < count; ++index) {
      if (index > 0) {
        mark(',');
      }
      finite = element(index) && finite;
    }
    mark(']');
    return finite;
  }
  // A member's name and the colon after it.
  void name(std::string_view name) {
    text(name);
    mark(':');
  }

private:
  std::string& out_;
  nlohmann::detail::serializer<Json> printer_;
  Json text_; // a text value reused for every text, so that printing one allocates nothing
};

} // namespace tessel
