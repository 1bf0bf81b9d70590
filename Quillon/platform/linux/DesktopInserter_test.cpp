#include "Quillon/platform/linux/DesktopInserter.h"

#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <string>

#include "Quillon/platform/linux/XTestKeyboard.h"
#include "Quillon/testing/Fakes.h"
#include "Quillon/testing/TlsClients.h"

namespace quillon {
namespace {

using namespace std::string_view_literals;

// A keyboard that sends nothing and reports each text, from the loop, as typed or not.
class ScriptedKeyboard final : public SyntheticKeyboard {
public:
  explicit ScriptedKeyboard(bool types) : types_(types) {}

  bool isConnected() const override { return types_; }
  void typeText(std::string_view, TypingDone done) override {
    QTimer::singleShot(0, [types = types_, done = std::move(done)] { done(types); });
  }
  bool pressKey(std::string_view) override { return types_; }

private:
  bool types_;
};

// The field as a watch reads it: its value after each read, in turn, the last one for good.
struct ScriptedField {
  std::vector<std::optional<std::string>> values;
  std::size_t reads = 0;
  std::optional<std::string> read() {
    const std::size_t index = std::min(reads++, values.size() - 1);
    return values[index];
  }
};

TEST(DesktopInserterTyping, CountsAsTypedOnlyWhenTheFieldComesToHoldTheText) {
  fake::ensureCoreApplication();
  // The keys are sent, so what the field shows is all there is to go by.
  const auto keyboard = std::make_shared<ScriptedKeyboard>(true);
  const struct {
    const char* name;
    std::vector<std::optional<std::string>> values;
    bool typed;
  } cases[] = {
      {"there at once", {"ab"}, true},
      {"there after a while", {"", "a", "a", "ab"}, true},
      {"something else, for the time-out", {"", "ax"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedField field{c.values};
    std::string watchedFor;
    DesktopInserter inserter({}, keyboard, [&](std::string_view typedText) {
      watchedFor = typedText;
      return std::optional(FieldWatch{[&field] { return field.read(); }, "ab"});
    });
    std::optional<bool> typed;
    inserter.typeText("a\0b"sv, [&typed](bool asTyped) { typed = asTyped; });
    EXPECT_FALSE(typed.has_value()); // never from inside the call
    EXPECT_TRUE(fake::waitFor([&] { return typed.has_value(); },
                              static_cast<int>(2 * DesktopInserter::watchTimeout.count())));
    EXPECT_EQ(typed, c.typed);
    EXPECT_EQ(watchedFor, "ab"); // what typing puts in: the NUL has no key
  }
}

TEST(DesktopInserterTyping, TrustsATextThatPressesReturnOrTab) {
  fake::ensureCoreApplication();
  const auto keyboard = std::make_shared<ScriptedKeyboard>(true);
  bool watched = false;
  DesktopInserter inserter({}, keyboard, [&](std::string_view) {
    watched = true;
    return std::optional<FieldWatch>();
  });
  std::optional<bool> typed;
  inserter.typeText("a\nb", [&typed](bool asTyped) { typed = asTyped; });
  EXPECT_TRUE(fake::waitFor([&] { return typed.has_value(); }));
  EXPECT_EQ(typed, true);
  EXPECT_FALSE(watched);
}

TEST(DesktopInserterTyping, ATextTheKeyboardCouldNotTypeIsNotTypedWhateverTheField) {
  fake::ensureCoreApplication();
  for (const bool withoutDisplay : {false, true}) {
    SCOPED_TRACE(withoutDisplay ? "XTest without a display" : "a route that refuses the text");
    std::shared_ptr<SyntheticKeyboard> keyboard;
    if (withoutDisplay) {
      keyboard = std::make_shared<XTestKeyboard>(":65000");
    } else {
      keyboard = std::make_shared<ScriptedKeyboard>(false);
    }
    bool watched = false;
    DesktopInserter inserter({}, keyboard, [&](std::string_view) {
      watched = true;
      return std::optional(FieldWatch{[] { return std::optional<std::string>("ab"); }, "ab"});
    });
    std::optional<bool> typed;
    inserter.typeText("ab", [&typed](bool asTyped) { typed = asTyped; });
    EXPECT_TRUE(fake::waitFor([&] { return typed.has_value(); }));
    EXPECT_EQ(typed, false);
  }
}

TEST(DesktopInserterTyping, AWatchUnderWayEndsSilentlyWithTheInserter) {
  fake::ensureCoreApplication();
  const auto keyboard = std::make_shared<ScriptedKeyboard>(true);
  bool called = false;
  {
    DesktopInserter inserter({}, keyboard, [](std::string_view) {
      return std::optional(FieldWatch{[] { return std::optional<std::string>(""); }, "x"});
    });
    inserter.typeText("x", [&called](bool) { called = true; });
    fake::waitFor([] { return false; }, 100);
  }
  fake::waitFor([] { return false; }, 100);
  EXPECT_FALSE(called);
}

} // namespace
} // namespace quillon
