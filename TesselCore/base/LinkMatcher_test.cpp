/*
 * Checks the top-level domain lookup on its own, then whole texts through isBareLink, which cuts
 * off path and port before it looks at the labels. Both tables rely on libpsl's built-in list:
 * without it isTopLevelDomain answers false and the rows that expect true fail.
 */
#include "TesselCore/base/LinkMatcher.h"

#include <gtest/gtest.h>

#include <string>

namespace tessel {
namespace {

TEST(LinkMatcher, TopLevelDomainsOfTheBuiltInList) {
  for (const char* label : {"com", "COM", "jp", "uk", "xn--wgbh1c", "google"}) {
    EXPECT_TRUE(isTopLevelDomain(label)) << label;
  }
  // Unknown labels, second-level suffixes and private suffixes are no top-level domains.
  for (const char* label : {"qq1z", "example", "local", "co.uk", "blogspot.com", "", "c m"}) {
    EXPECT_FALSE(isTopLevelDomain(label)) << label;
  }
}

TEST(LinkMatcher, WholeTextIsHostPortAndPath) {
  const struct {
    const char* text;
    bool link;
  } cases[] = {
      {"example.com", true},
      {"Example1.com", true},
      {"sub-1.example.co.jp", true},
      {"example.com:8080", true},
      {"example.com/a/b?c=d#e", true},
      {"example.com:8080/path", true},
      {"Passw0rd.qq1z", false},
      {"example", false},
      {".com", false},
      {"a..com", false},
      {"example.com.", false},
      {"exa_mple.com", false},
      {"example.com:", false},
      {"example.com:80a", false},
      {"example.com:/x", false},
      {"user@example.com", false},
      {"/example.com", false},
      {"192.168.0.1", false},
      {"", false},
  };
  // "example.com." has two dots but only two non-empty labels where three are needed;
  // "/example.com" leaves an empty host without a dot.
  for (const auto& c : cases) {
    EXPECT_EQ(isBareLink(c.text), c.link) << c.text;
  }
}

} // namespace
} // namespace tessel
