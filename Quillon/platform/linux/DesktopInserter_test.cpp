#include "Quillon/platform/linux/DesktopInserter.h"

#include <QTimer>
#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>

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
  std::optional<std::chrono::steady_clock::time_point> progressDueBy() const override {
    return std::nullopt;
  }

private:
  bool types_;
};

// A keyboard whose texts wait until the test ends them, and that says when they move on.
class HeldKeyboard final : public SyntheticKeyboard {
public:
  bool isConnected() const override { return true; }
  void typeText(std::string_view, TypingDone done) override { held = std::move(done); }
  bool pressKey(std::string_view) override { return true; }
  std::optional<std::chrono::steady_clock::time_point> progressDueBy() const override {
    return held ? due : std::nullopt;
  }

  TypingDone held;
  std::optional<std::chrono::steady_clock::time_point> due;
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
  // Whether the field reported every key in its place, where its reports are followed.
  enum class Reports { notFollowed, showedEveryKey, showedOthers };
  const struct {
    const char* name;
    std::vector<std::optional<std::string>> values;
    bool typed;
    Reports reports = Reports::notFollowed;
  } cases[] = {
      {"there at once", {"ab"}, true},
      {"there after a while", {"", "a", "a", "ab"}, true},
      {"something else, for the time-out", {"", "ax"}, false},
      // Its application stalled and was set aside: not a field seen unchanged.
      {"unreadable for longer than the time-out, then there",
       {"",           std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
        std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
        std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
        std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
        std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
        std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
        std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
        std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
        "ab"},
       true},
      {"unreadable from the end of the keys on", {std::nullopt}, false},
      {"unreadable from the end of the keys on, its reports showing every key",
       {std::nullopt},
       true,
       Reports::showedEveryKey},
      {"unreadable from the end of the keys on, its reports showing others",
       {std::nullopt},
       false,
       Reports::showedOthers},
      // What a field that can be read shows decides.
      {"something else, its reports showing every key", {"", "ax"}, false, Reports::showedEveryKey},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedField field{c.values};
    std::string watchedFor;
    DesktopInserter inserter({}, keyboard, [&](std::string_view typedText) {
      watchedFor = typedText;
      FieldWatch watch{[&field] { return field.read(); }, {"ab"}};
      if (c.reports != Reports::notFollowed) {
        watch.reportedInPlace = [&c] { return c.reports == Reports::showedEveryKey; };
      }
      return std::optional(std::move(watch));
    });
    std::optional<bool> typed;
    inserter.typeText("a\0b"sv, [&typed](bool asTyped) { typed = asTyped; });
    EXPECT_FALSE(typed.has_value()); // never from inside the call
    EXPECT_TRUE(fake::waitFor([&] { return typed.has_value(); },
                              static_cast<int>(2 * DesktopInserter::watchLimit.count())));
    EXPECT_EQ(typed, c.typed);
    EXPECT_EQ(watchedFor, "ab"); // what typing puts in: the NUL has no key
  }
}

// How long a stop waits for a typed text: while its keys go, as long as the keyboard says they
// move on; while the field is checked, until the check's deadline, which the field moves on as it
// changes; nothing once the text is over.
TEST(DesktopInserterTyping, SaysUntilWhenATypedTextMovesOnAtEachStage) {
  fake::ensureCoreApplication();
  using Clock = std::chrono::steady_clock;
  const auto keyboard = std::make_shared<HeldKeyboard>();
  keyboard->due = Clock::now() + std::chrono::hours(1);
  ScriptedField field{{"", "", "a", "a", "a", "a", "a", "ab"}};
  DesktopInserter inserter({}, keyboard, [&](std::string_view) {
    return std::optional(FieldWatch{[&field] { return field.read(); }, {"ab"}});
  });
  EXPECT_FALSE(inserter.typingDueBy().has_value());
  std::optional<bool> typed;
  inserter.typeText("ab", [&typed](bool asTyped) { typed = asTyped; });
  EXPECT_EQ(inserter.typingDueBy(), keyboard->due);

  const Clock::time_point keysSent = Clock::now();
  std::exchange(keyboard->held, {})(true);
  const std::optional<Clock::time_point> checkDue = inserter.typingDueBy();
  ASSERT_TRUE(checkDue.has_value());
  EXPECT_GE(*checkDue, keysSent + DesktopInserter::watchTimeout);
  EXPECT_LT(*checkDue, Clock::now() + DesktopInserter::watchLimit);
  // The field changes ("" to "a"): the check's deadline, and with it the due moment, move on.
  ASSERT_TRUE(fake::waitFor([&] { return field.reads >= 4; }));
  EXPECT_GT(inserter.typingDueBy().value_or(Clock::time_point::min()), *checkDue);
  ASSERT_TRUE(fake::waitFor([&] { return typed.has_value(); },
                            static_cast<int>(2 * DesktopInserter::watchLimit.count())));
  EXPECT_EQ(typed, true);
  EXPECT_FALSE(inserter.typingDueBy().has_value());
}

TEST(DesktopInserterTyping, LooksForATextWithReturnOrTabAsAMultiLineFieldShowsIt) {
  fake::ensureCoreApplication();
  const auto keyboard = std::make_shared<ScriptedKeyboard>(true);
  // A browser's text area that dropped the line breaks and the tab, and one that took them.
  const struct {
    const char* name;
    std::string shown;
    bool typed;
  } cases[] = {
      {"line breaks and tab lost", "first linesecond linefourth tabend", false},
      {"line breaks and tab in place", "first line\nsecond line\n\nfourth tab\tend", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string watchedFor;
    DesktopInserter inserter({}, keyboard, [&](std::string_view typedText) {
      watchedFor = typedText;
      return std::optional(
          FieldWatch{[&c] { return std::optional(c.shown); }, {std::string(typedText)}});
    });
    std::optional<bool> typed;
    inserter.typeText("first line\r\nsecond line\n\nfourth tab\tend",
                      [&typed](bool asTyped) { typed = asTyped; });
    EXPECT_TRUE(fake::waitFor([&] { return typed.has_value(); },
                              static_cast<int>(2 * DesktopInserter::watchTimeout.count())));
    EXPECT_EQ(typed, c.typed);
    EXPECT_EQ(watchedFor, "first line\nsecond line\n\nfourth tab\tend");
  }
}

TEST(DesktopInserterTyping, ATextAfterNamedKeysGoesInOnceTheFieldHasHandledThem) {
  fake::ensureCoreApplication();
  const auto keyboard = std::make_shared<ScriptedKeyboard>(true);
  // "ab" with the caret at its end; each Return, handled late as by a browser, puts a line break
  // in and the caret after it. Put in or read before then, the text "cd" would land, or be looked
  // for, before the line break.
  constexpr FieldPlace beforeReturn{2, 2, 2};
  constexpr FieldPlace afterOne{3, 3, 3};
  constexpr FieldPlace afterTwo{4, 4, 4};
  constexpr std::optional<FieldPlace> unreadable;
  // The field's place at each read, the last one for good; whether the text waits for the
  // key's time-out.
  const struct {
    const char* name = nullptr;
    int returns = 1;
    std::vector<std::optional<FieldPlace>> places;
    FieldPlace putInAt;
    bool waitsOut = false;
  } cases[] = {
      {"handled at once", 1, {beforeReturn, afterOne}, afterOne},
      {"handled after a while", 1, {beforeReturn, beforeReturn, beforeReturn, afterOne}, afterOne},
      {"a key that changes nothing", 1, {beforeReturn}, beforeReturn, true},
      // The second key's place is read while the field has handled neither.
      {"two keys handled one read apart",
       2,
       {beforeReturn, beforeReturn, beforeReturn, afterOne, afterTwo},
       afterTwo},
      // Its application did not answer before the key: the places read after it tell.
      {"unreadable before the key, handled after a while",
       1,
       {unreadable, beforeReturn, beforeReturn, unreadable, afterOne},
       afterOne},
      // Nothing tells a key handled before the first read from one not handled yet.
      {"unreadable before the key, handled before the first read after it",
       1,
       {unreadable, afterOne},
       afterOne,
       true},
  };
  for (const bool viaAccessibility : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) +
                   (viaAccessibility ? ", through accessibility" : ", typed"));
      std::size_t reads = 0;
      const auto place = [&] { return c.places[std::min(reads, c.places.size() - 1)]; };
      std::optional<FieldPlace> putInAt;
      const auto insertion = [&](std::string_view, const Inserter::AccessibilityDone& done) {
        putInAt = place();
        done(Inserter::AccessibilityOutcome::inserted);
      };
      DesktopInserter inserter(
          viaAccessibility ? DesktopInserter::AccessibilityInsertion(insertion) : nullptr, keyboard,
          [&](std::string_view typedText) {
            // The stretch before the caret as read now; the field once the keys are in.
            putInAt = place();
            const std::string before = putInAt == beforeReturn ? "ab"
                                       : putInAt == afterOne   ? "ab\n"
                                                               : "ab\n\n";
            const std::string shown = c.putInAt == beforeReturn ? "abcd"
                                      : c.putInAt == afterOne   ? "ab\ncd"
                                                                : "ab\n\ncd";
            return std::optional(FieldWatch{[shown] { return std::optional(shown); },
                                            {before + std::string(typedText)}});
          },
          [&]() -> std::optional<FieldPlace> {
            const std::optional<FieldPlace> now = place();
            ++reads;
            return now;
          });
      for (int key = 0; key < c.returns; ++key) {
        ASSERT_TRUE(inserter.pressKey("return"));
      }
      const auto pressedAt = std::chrono::steady_clock::now();
      bool over = false;
      if (viaAccessibility) {
        inserter.insertViaAccessibility("cd", [&](Inserter::AccessibilityOutcome outcome) {
          EXPECT_EQ(outcome, Inserter::AccessibilityOutcome::inserted);
          over = true;
        });
      } else {
        inserter.typeText("cd", [&](bool typed) {
          EXPECT_TRUE(typed);
          over = true;
        });
      }
      EXPECT_TRUE(fake::waitFor([&] { return over; },
                                static_cast<int>(2 * DesktopInserter::watchTimeout.count())));
      EXPECT_EQ(putInAt, c.putInAt);
      if (c.waitsOut) {
        EXPECT_GE(std::chrono::steady_clock::now() - pressedAt, DesktopInserter::keyTimeout);
      }
    }
  }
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
      return std::optional(FieldWatch{[] { return std::optional<std::string>("ab"); }, {"ab"}});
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
      return std::optional(FieldWatch{[] { return std::optional<std::string>(""); }, {"x"}});
    });
    inserter.typeText("x", [&called](bool) { called = true; });
    fake::waitFor([] { return false; }, 100);
  }
  fake::waitFor([] { return false; }, 100);
  EXPECT_FALSE(called);
}

} // namespace
} // namespace quillon
