/*
 * Checks nonEmptyParts with a comma: separators that are doubled, leading, trailing or alone leave
 * no empty parts, multi-byte characters stay whole, and parts made of a space are kept.
 */
#include "TesselCore/base/SplitText.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace tessel {
namespace {

TEST(SplitText, DropsEmptyParts) {
  using Parts = std::vector<std::string_view>;
  const struct {
    std::string_view text;
    Parts parts;
  } cases[] = {
      {"a,b,c", {"a", "b", "c"}},
      {"a,,b", {"a", "b"}},
      {",a,b,", {"a", "b"}},
      {",,,", {}},
      {"", {}},
      {"abc", {"abc"}},
      {"か,な", {"か", "な"}},
      {" , ", {" ", " "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(nonEmptyParts(c.text, ','), c.parts);
  }
}

} // namespace
} // namespace tessel
