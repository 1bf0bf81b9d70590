#include "TesselCore/tokenizer/FeatureFields.h"

#include <algorithm>

namespace tessel {

std::vector<std::string> featureFields(std::string_view feature) {
  static constexpr char separator = ',';
  static constexpr char quote = '"';
  std::vector<std::string> fields;
  fields.reserve(static_cast<std::size_t>(std::count(feature.begin(), feature.end(), separator)) +
                 1);
  // Each field is copied a run at a time: the tokenizer splits the features of every word.
  std::size_t i = 0;
  while (true) {
    std::string& field = fields.emplace_back();
    if (i < feature.size() && feature[i] == quote) {
      ++i;
      while (i < feature.size()) {
        const std::size_t closing = std::min(feature.find(quote, i), feature.size());
        field.append(feature, i, closing - i);
        i = closing + 1;
        if (i < feature.size() && feature[i] == quote) {
          field.push_back(quote); // a doubled quote
          ++i;
        } else {
          break;
        }
      }
      i = std::min(i, feature.size());
    }
    // Up to the separator; after a closing quote, what stands before it belongs to the field.
    const std::size_t end = std::min(feature.find(separator, i), feature.size());
    field.append(feature, i, end - i);
    if (end == feature.size()) {
      return fields;
    }
    i = end + 1;
  }
}

} // namespace tessel
