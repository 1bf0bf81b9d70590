#include "TesselCore/base/PreferredLanguages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessel {
namespace {

using Tags = std::vector<std::string>;

TEST(PreferredLanguages, FromLocaleVariables) {
  const struct {
    EnvironmentVariables environment;
    Tags languages;
  } cases[] = {
      {{}, {}},
      {{{"LANG", "ja_JP.UTF-8"}}, {"ja-JP"}},
      {{{"LANG", "en_GB"}}, {"en-GB"}},
      {{{"LANG", "de_DE.UTF-8@euro"}}, {"de-DE"}},
      {{{"LANG", "C.UTF-8"}}, {}},
      {{{"LANG", "POSIX"}}, {}},
      // LC_ALL, then LC_MESSAGES, then LANG: the first one set names the locale.
      {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "ja_JP.UTF-8"}}, {"ja-JP"}},
      {{{"LANG", "en_US"}, {"LC_MESSAGES", "ja_JP"}, {"LC_ALL", "fr_FR"}}, {"fr-FR"}},
      {{{"LANG", "en_US"}, {"LC_ALL", ""}}, {"en-US"}},
      // LANGUAGE lists preferences before the locale; repeats go.
      {{{"LANGUAGE", "en_US:ja::fr"}, {"LANG", "ja_JP.UTF-8"}}, {"en-US", "ja", "fr", "ja-JP"}},
      {{{"LANGUAGE", "ja"}, {"LANG", "ja"}}, {"ja"}},
      // Names that are not language tags.
      {{{"LANGUAGE", "_JP:e n:ja_:/etc"}, {"LANG", "../x"}}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(preferredLanguages(c.environment), c.languages)
        << testing::PrintToString(c.environment);
  }
}

TEST(PreferredLanguages, JapaneseInAnyCase) {
  EXPECT_TRUE(prefersJapanese(Tags{"en-US", "ja-JP"}));
  EXPECT_TRUE(prefersJapanese(Tags{"JA"}));
  EXPECT_FALSE(prefersJapanese(Tags{"en-GB"}));
  EXPECT_FALSE(prefersJapanese(Tags{"j"}));
  EXPECT_FALSE(prefersJapanese(Tags{}));
}

} // namespace
} // namespace tessel
