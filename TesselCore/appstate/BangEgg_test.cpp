#include "TesselCore/appstate/BangEgg.h"

#include <gtest/gtest.h>

#include <string>

namespace tessel {
namespace {

TEST(BangEgg, TenFullWidthMarksAtTheEnd) {
  const auto marks = [](std::size_t count) {
    std::string text;
    for (std::size_t index = 0; index < count; ++index) {
      text += BangEgg::mark;
    }
    return text;
  };
  const struct {
    std::string before;
    bool triggered;
  } cases[] = {
      {marks(9), false},
      {marks(10), true},
      {marks(25), true},
      {"すごい" + marks(10), true},
      {marks(10) + " ", false},
      {"!!!!!!!!!!", false},
      {"!" + marks(9), false},
      {"", false},
      // A prepended mark joins the first "！" into another character: nine remain.
      {"\u0600" + marks(10), false},
      {"\u0600" + marks(11), true},
      // A combining mark on the last "！" makes it another character.
      {marks(10) + "\u0301", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BangEgg::triggered(c.before), c.triggered) << c.before;
  }
}

} // namespace
} // namespace tessel
