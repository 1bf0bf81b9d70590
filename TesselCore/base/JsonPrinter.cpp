/*
 * Appends JSON scalars to the caller's string through one nlohmann serializer kept for the
 * printer's lifetime; a non-finite float is refused before dumping, because the serializer would
 * write it as null.
 */
#include "TesselCore/base/JsonPrinter.h"

#include <cmath>

namespace tessel {

JsonPrinter::JsonPrinter(std::string& out)
    : out_(out), printer_(nlohmann::detail::output_adapter<char, std::string>(out), ' ',
                          Json::error_handler_t::replace),
      text_(Json::value_t::string) {}

bool JsonPrinter::print(const Json& value) {
  if (value.is_number_float() && !std::isfinite(value.get<double>())) {
    return false;
  }
  printer_.dump(value, false, false, 0);
  return true;
}

void JsonPrinter::text(std::string_view text) {
  text_.get_ref<std::string&>().assign(text);
  printer_.dump(text_, false, false, 0);
}

} // namespace tessel
