#pragma once
// Names shared by the tester features, and whether the app is a test build.

#include <optional>
#include <string_view>

namespace tessel::TesterChannel {

// The folder of the stored tester records.
inline constexpr std::string_view folder = "tester";

// Preference keys.
inline constexpr std::string_view consentKey = "tessel.tester.consent";
inline constexpr std::string_view idKey = "tessel.tester.id";
inline constexpr std::string_view nameKey = "tessel.tester.name";
inline constexpr std::string_view activeKey = "tessel.tester.active";

// The file name of a store receipt of a build from the platform's test distribution.
inline constexpr std::string_view sandboxReceiptName = "sandboxReceipt";

// True for a build from the test distribution: its store receipt is named "sandboxReceipt" and
// it carries no embedded provisioning profile (a development build does). The host passes both
// facts; without a receipt the answer is false.
constexpr bool isTestFlight(std::optional<std::string_view> receiptName, bool hasEmbeddedProfile) {
  return receiptName == sandboxReceiptName && !hasEmbeddedProfile;
}

} // namespace tessel::TesterChannel
