#include "TesselCore/relay/Readiness.h"

#include <cmath>
#include <gtest/gtest.h>

namespace tessel::MacRelay {
namespace {

TEST(IsReady, FollowsTrustRoleSettabilityAndQuietTime) {
  const struct {
    std::optional<std::string_view> role;
    bool valueSettable;
    double idle;
    bool trusted;
    bool ready;
  } cases[] = {
      {"AXTextField", true, 0, true, true},
      {"AXTextField", true, 0, false, false}, // untrusted
      {std::nullopt, true, 0, true, false},   // no role
      {"AXTextArea", false, 10, true, true},  // editable role without a settable value
      {"AXComboBox", false, 10, true, true},
      {"AXSearchField", false, 10, true, true},
      {"AXButton", true, 10, true, true}, // any role with a settable value
      {"AXButton", false, 10, true, false},
      {"axtextfield", false, 10, true, false}, // roles compare exactly
      {"AXTextField", true, 119.5, true, true},
      {"AXTextField", true, 120.0, true, false}, // the limit itself is too quiet
      {"AXTextField", true, NAN, true, false},
      {"AXTextField", true, -INFINITY, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.role.value_or("<none>") << " " << c.valueSettable << " "
                                    << c.idle << " " << c.trusted);
    EXPECT_EQ(isReady(c.role, c.valueSettable, c.idle, c.trusted), c.ready);
  }
}

} // namespace
} // namespace tessel::MacRelay
