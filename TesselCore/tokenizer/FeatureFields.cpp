#include "TesselCore/tokenizer/FeatureFields.h"

#include <algorithm>

namespace tessel {

std::vector<std::string> featureFields(std::string_view feature) {
  static constexpr char separator = ',';
  static constexpr char quote = '"';
  std::vector<std::string> fields;
  fields.reserve(static_cast<std::size_t>(std::count(feature.begin(), feature.end(), separator)) +
                 1);
  fields.emplace_back();
  bool quoted = false;
  for (std::size_t i = 0; i < feature.size(); ++i) {
    const char c = feature[i];
    if (quoted) {
      if (c != quote) {
        fields.back().push_back(c);
      } else if (i + 1 < feature.size() && feature[i + 1] == quote) {
        fields.back().push_back(quote);
        ++i;
      } else {
        quoted = false;
      }
    } else if (c == separator) {
      fields.emplace_back();
    } else if (c == quote && fields.back().empty()) {
      quoted = true;
    } else {
      fields.back().push_back(c);
    }
  }
  return fields;
}

} // namespace tessel
