#include "Quillon/platform/linux/AtspiTextInsertion.h"

#include <chrono>
#include <gtest/gtest.h>
#include <span>
#include <string>
#include <vector>

#include "Quillon/testing/LogCapture.h"
#include "Quillon/testing/fixtures/AtspiTestFixture.h"

namespace quillon {
namespace {

using harness::AtspiDesktopTest;
using Outcome = Inserter::AccessibilityOutcome;
using namespace std::string_view_literals;

// The stretch around "bc" selected in "abcd" (ASCII, so offsets are bytes), its text read.
EditSurroundings aroundBc() {
  return {.characterCount = 4,
          .start = 1,
          .end = 3,
          .from = 0,
          .before = "a",
          .to = 4,
          .after = "d",
          .replaced = "bc"};
}

TEST(AtspiInsertionVerdict, JudgesByTheStretchAroundTheEdit) {
  const EditSurroundings bc = aroundBc();
  EditSurroundings bcUnread = bc;
  bcUnread.replaced.reset();
  // The caret between "ab" and "cd".
  const EditSurroundings caret{
      .characterCount = 4, .start = 2, .end = 2, .from = 0, .before = "ab", .to = 4, .after = "cd"};
  const struct {
    const char* name = nullptr;
    EditSurroundings around;
    const char* inserted = nullptr;
    int count = 0; // the field's length after the edit
    const char* stretch = nullptr;
    EditEffect effect = EditEffect::none;
  } cases[] = {
      {"the text in place of the selection", bc, "xyz", 5, "axyzd", EditEffect::asExpected},
      {"the text at the caret", caret, "xy", 6, "abxycd", EditEffect::asExpected},
      {"replaced by the same text", bc, "bc", 4, "abcd", EditEffect::asExpected},
      {"same length, other text", bc, "xy", 4, "axyd", EditEffect::asExpected},
      {"line breaks in the field's form", caret, "x\ny", 7, "abx\r\nycd", EditEffect::asExpected},
      {"composed by the field", caret, "か\u3099", 3, "abがcd", EditEffect::asExpected},
      {"nothing happened", bc, "xy", 4, "abcd", EditEffect::none},
      {"nothing at the caret", caret, "xy", 4, "abcd", EditEffect::none},
      {"only the selection deleted", bc, "xy", 2, "ad", EditEffect::none},
      {"selection kept, its text not read", bcUnread, "xy", 4, "abcd", EditEffect::none},
      {"cut short by a length limit", bc, "WXYZ", 5, "aWXYd", EditEffect::otherwise},
      {"rewritten to the selection's length", bc, "xy", 4, "aXYd", EditEffect::otherwise},
      {"put in twice", caret, "xy", 8, "abxyxycd", EditEffect::otherwise},
      {"changed beside the edit", caret, "xy", 6, "aBxycd", EditEffect::otherwise},
      {"cleared", caret, "xy", 0, "", EditEffect::otherwise},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(editEffect(c.around, c.inserted, c.count, c.stretch), c.effect);
  }
}

TEST(AtspiInsertionVerdict, ReadsTheStretchWhereTheFieldsLengthNowPlacesIt) {
  // 40 units, the caret at 30: the stretch runs 16 units back and to the end.
  const EditSurroundings around{.characterCount = 40, .start = 30, .end = 30, .from = 14, .to = 40};
  EXPECT_EQ(stretchAfter(around, 40), std::pair(14, 40));
  EXPECT_EQ(stretchAfter(around, 43), std::pair(14, 43));
  EXPECT_EQ(stretchAfter(around, 20), std::pair(14, 20));
}

TEST(AtspiTypingWatch, LooksForTheTypedTextBeforeACompletionTheFieldSelected) {
  // "git" typed at the end of "ab" (the caret at 2): the field fills in "hub.com" and selects it.
  const EditSurroundings atEnd{.characterCount = 2, .start = 2, .end = 2, .from = 0, .to = 2};
  // The same, with "yz" after the caret.
  const EditSurroundings inside{.characterCount = 4, .start = 2, .end = 2, .from = 0, .to = 4};
  using Range = std::optional<std::pair<int, int>>;
  const struct {
    const char* what;
    EditSurroundings around;
    int count;
    Range selection;
    std::pair<int, int> stretch;
  } cases[] = {
      {"the completion cut off", atEnd, 12, Range({5, 12}), {0, 5}},
      {"no selection", atEnd, 12, std::nullopt, {0, 12}},
      {"a selection short of the end is the field's own business",
       atEnd,
       12,
       Range({5, 9}),
       {0, 12}},
      {"a selection over the typed text", atEnd, 12, Range({2, 12}), {0, 12}},
      {"typed short of the field's end", inside, 14, Range({7, 14}), {0, 14}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(stretchBeforeCompletion(c.around, c.count, c.selection), c.stretch);
  }
}

TEST(AtspiTypingWatch, LooksForTheTextAlsoAsChromiumsTextAreaShowsItsLastLine) {
  // Chromium's text area shows its value with one line feed more when the value ends with a
  // line break: "ab" then Return reads "ab\n\n", 4 characters, the caret at 3; "cd" typed there
  // reads "ab\ncd".
  const EditSurroundings afterReturn{.characterCount = 4,
                                     .start = 3,
                                     .end = 3,
                                     .from = 0,
                                     .before = "ab\n",
                                     .to = 4,
                                     .after = "\n"};
  const EditSurroundings empty{};
  const EditSurroundings beforeMore{.characterCount = 40,
                                    .start = 2,
                                    .end = 2,
                                    .from = 0,
                                    .before = "ab",
                                    .to = 18,
                                    .after = "\n\nxxxxxxxxxxxxxx"};
  const struct {
    const char* name;
    EditSurroundings around;
    std::string_view typed;
    std::vector<std::string> forms;
  } cases[] = {
      {"after a line break at the end", afterReturn, "cd", {"ab\ncd\n", "ab\ncd"}},
      {"a line break after one at the end", afterReturn, "\n", {"ab\n\n\n"}},
      {"a text that ends with a line break", empty, "x\n", {"x\n", "x\n\n"}},
      {"a text without one", empty, "g\nh", {"g\nh"}},
      {"short of the field's end", beforeMore, "cd\n", {"abcd\n\n\nxxxxxxxxxxxxxx"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(typedForms(c.around, c.typed), c.forms);
  }
}

TEST(AtspiInsertionVerdict, JudgesAFieldWithoutReadableTextByItsLength) {
  const FieldSnapshot selected{4, 3, std::pair{1, 3}};
  const FieldSnapshot caret{4, 4, std::nullopt};
  const struct {
    const char* name;
    FieldSnapshot before;
    FieldSnapshot after;
    int expectedCount;
    EditEffect effect;
  } cases[] = {
      {"grew by the text", caret, {6, 6}, 6, EditEffect::asExpected},
      {"same length, caret moved", selected, {4, 3}, 4, EditEffect::asExpected},
      {"same length, nothing moved", selected, selected, 4, EditEffect::none},
      {"as long as before", caret, {4, 6}, 6, EditEffect::none},
      {"grew by less", caret, {5, 5}, 6, EditEffect::otherwise},
      {"no length before: trusted",
       {std::nullopt, 0},
       {std::nullopt, 0},
       2,
       EditEffect::asExpected},
      {"no length after: trusted", caret, {std::nullopt, 3}, 6, EditEffect::asExpected},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(editEffectByCount(c.before, c.after, c.expectedCount), c.effect);
  }
}

// A field's text and its caret or selection, what is inserted there, and what the field holds
// after; offsets as the window's toolkit counts them.
struct InsertionCase {
  const char* field;
  const char* text;
  int start;
  int end;
  std::string_view inserted;
  const char* expected;
  int caretAfter;
};

class AtspiTextInsertionTest : public AtspiDesktopTest {
protected:
  void SetUp() override {
    AtspiDesktopTest::SetUp();
    if (!IsSkipped()) {
      insertion = std::make_unique<AtspiTextInsertion>(*accessibility);
    }
  }

  // Gives a field its text and its caret or selection (in the toolkit's offsets), focused.
  void prepare(const std::string& field, const std::string& text, int start, int end) {
    ASSERT_EQ(window->command("set " + field + " " + nlohmann::json(text).dump()), "set " + field);
    focus(field, field == "line" ? "AXTextField" : "AXTextArea");
    const std::string placement =
        start == end ? "caret " + field + " " + std::to_string(start)
                     : "select " + field + " " + std::to_string(start) + " " + std::to_string(end);
    ASSERT_EQ(window->command(placement), placement.substr(0, placement.find(' ')) == "caret"
                                              ? "caret " + field
                                              : "selected " + field);
  }

  // Inserts through AT-SPI and waits for the outcome.
  std::optional<Outcome> insert(std::string_view text) {
    std::optional<Outcome> outcome;
    insertion->insertViaAccessibility(text, [&outcome](Outcome answer) { outcome = answer; });
    fake::waitFor([&] { return outcome.has_value(); });
    return outcome;
  }

  // Inserts each case's text into its field and checks what the window holds then.
  void expectInsertions(std::span<const InsertionCase> cases) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message()
                   << c.field << " \"" << c.text << "\" + \"" << c.inserted << "\"");
      prepare(c.field, c.text, c.start, c.end);
      EXPECT_EQ(insert(c.inserted), Outcome::inserted);
      const auto fields = window->dump();
      EXPECT_EQ(fields[c.field], std::string(c.expected));
      EXPECT_EQ(fields[std::string(c.field) + "Caret"], c.caretAfter);
    }
  }

  std::unique_ptr<AtspiTextInsertion> insertion;
};

// Qt's offsets count UTF-16 units.
TEST_F(AtspiTextInsertionTest, InsertsOnceAtTheCaretOrOverTheSelection) {
  const InsertionCase cases[] = {
      {"line", "ab", 1, 1, "日本語", "a日本語b", 4},
      {"line", "", 0, 0, "😀𠮷", "😀𠮷", 4},
      {"line", "😀z", 2, 2, "𠮷", "😀𠮷z", 4},
      {"line", "abcd", 1, 3, "xy", "axyd", 3},
      {"line", "a😀b", 1, 3, "か\u3099", "aか\u3099b", 3},
      {"area", "x\ny", 2, 2, "か\u3099", "x\nか\u3099y", 4},
      {"area", "😀\n😀", 3, 3, "𠮷😀", "😀\n𠮷😀😀", 7},
      {"area", "first\nsecond", 2, 8, "日本", "fi日本cond", 4},
      {"area", "abcd", 1, 3, "bc", "abcd", 3},
      // Far from both ends of the field, which is read only around the edit.
      {"area", "😀0123456789abcdefghij\nklmnopqrstuvwxyz😀", 20, 25, "日本",
       "😀0123456789abcdefgh日本mnopqrstuvwxyz😀", 22},
      {"line", "😀0123456789abcdefghijklmnopqrstuvwxyz😀", 21, 21, "𠮷",
       "😀0123456789abcdefghi𠮷jklmnopqrstuvwxyz😀", 23},
      // A NUL is dropped; nothing of the target's memory comes in its place.
      {"line", "ab", 1, 1, "x\0y\0"sv, "axyb", 3},
      {"area", "", 0, 0, "\0日本\0語"sv, "日本語", 3},
  };
  expectInsertions(cases);
}

// A field that takes only part of a text has changed: the text is neither counted as inserted
// nor typed again (that could double what did arrive).
TEST_F(AtspiTextInsertionTest, AFieldThatTakesPartOfATextIsNotCountedAsHavingIt) {
  // Setting the limit puts the caret at the end: the selection comes after it.
  ASSERT_EQ(window->command("maxlength line 6"), "maxlength line");
  prepare("line", "hello", 1, 3);
  EXPECT_EQ(insert("WXYZ"), Outcome::partlyInserted);
  // Qt's line edit cuts the line at its limit, whatever the edit.
  EXPECT_EQ(window->dump()["line"], "hWXYZl");
  // Full, it takes nothing: the field is as it was, and the text may be typed.
  prepare("line", "hWXYZl", 6, 6);
  EXPECT_EQ(insert("!"), Outcome::notInserted);
  EXPECT_EQ(window->dump()["line"], "hWXYZl");

  // A GTK entry takes the part of the text that fits, in place.
  window = startWindow(Toolkit::gtk);
  ASSERT_EQ(window->command("maxlength line 6"), "maxlength line");
  prepare("line", "hello", 1, 3);
  EXPECT_EQ(insert("WXYZ"), Outcome::partlyInserted);
  EXPECT_EQ(window->dump()["line"], "hWXYlo");
}

TEST_F(AtspiTextInsertionTest, CountsCharactersInTheToolkitsUnits) {
  prepare("line", "a😀か\u3099", 0, 0);
  // Qt counts UTF-16 units: the emoji takes two.
  EXPECT_EQ(insertion->characterCount(), 5);
}

TEST_F(AtspiTextInsertionTest, WatchesTheFieldForWhatIsTypedIntoIt) {
  prepare("line", "ab😀", 1, 1);
  auto watch = insertion->watchTyping("XY");
  ASSERT_TRUE(watch.has_value());
  EXPECT_EQ(watch->expected, std::vector<std::string>{"aXYb😀"});
  EXPECT_EQ(watch->read(), "ab😀");
  ASSERT_EQ(window->command("set line \"aXYb😀\""), "set line");
  // The text is there once the field's next character goes right after it, as after typing.
  EXPECT_NE(watch->read(), watch->expected.front());
  ASSERT_EQ(window->command("caret line 3"), "caret line");
  EXPECT_EQ(watch->read(), "aXYb😀");

  // Typing replaces a selection.
  prepare("area", "a😀cd", 1, 3);
  watch = insertion->watchTyping("Z");
  ASSERT_TRUE(watch.has_value());
  EXPECT_EQ(watch->expected, std::vector<std::string>{"aZcd"});

  focus("button", "AXPushButton");
  EXPECT_FALSE(insertion->watchTyping("x").has_value());
}

// A password field shows other characters than it holds: a text typed into it is looked for by
// the field's length. Its insertions show late, and still count once.
TEST_F(AtspiTextInsertionTest, WatchesAPasswordFieldByItsLength) {
  window = startWindow(Toolkit::qt, {QStringLiteral("--late-password")});
  focus("line", "AXTextField");
  ASSERT_EQ(window->command("set line \"ab\""), "set line");
  ASSERT_EQ(window->command("caret line 1"), "caret line");
  auto watch = insertion->watchTyping("X😀");
  ASSERT_TRUE(watch.has_value());
  ASSERT_EQ(watch->expected.size(), 1u);
  EXPECT_NE(watch->read(), watch->expected.front());
  ASSERT_EQ(window->command("set line \"aX😀b\""), "set line");
  EXPECT_EQ(watch->read(), watch->expected.front());
  ASSERT_EQ(window->command("set line \"aX😀bc\""), "set line");
  EXPECT_NE(watch->read(), watch->expected.front());

  EXPECT_EQ(insert("pa55"), Outcome::inserted);
  EXPECT_TRUE(fake::waitFor([&] { return window->dump()["line"] == "aX😀bcpa55"; }));
}

TEST_F(AtspiTextInsertionTest, RefusesAnElementThatTakesNoText) {
  prepare("line", "kept", 4, 4);
  focus("button", "AXPushButton");
  EXPECT_EQ(insert("lost"), Outcome::notInserted);
  EXPECT_EQ(insertion->characterCount(), std::nullopt);
  EXPECT_EQ(window->dump()["line"], "kept");
}

// Why texts are left to typing is logged when the reason changes, and so is their going in again;
// never what they say.
TEST_F(AtspiTextInsertionTest, SaysWhyTextsAreLeftToTypingWhenTheReasonChanges) {
  const std::string leftToTyping =
      "A text did not go in through accessibility and is left to typing: the focused element "
      "offers no editable text";
  const harness::LogCapture capture;
  focus("button", "AXPushButton");
  EXPECT_EQ(insert("secret one"), Outcome::notInserted);
  EXPECT_EQ(insert("secret two"), Outcome::notInserted);
  prepare("line", "", 0, 0);
  EXPECT_EQ(insert("secret three"), Outcome::inserted);
  EXPECT_EQ(insert("secret four"), Outcome::inserted);
  focus("button", "AXPushButton");
  EXPECT_EQ(insert("secret five"), Outcome::notInserted);
  EXPECT_EQ(capture.lines("quillon.platform"),
            (std::vector<std::string>{leftToTyping, "Texts go in through accessibility again",
                                      leftToTyping}));
}

// An application that takes longer than a query's bound to carry out an edit still carries it
// out: the text is in once, and the insertion says so once the application has answered.
TEST_F(AtspiTextInsertionTest, AnEditAnsweredLateCountsOnceItIsAnswered) {
  const struct {
    const char* name;
    int start;
    int end;
    const char* expected;
  } cases[] = {
      {"at the caret", 3, 3, "abcxyz"},
      {"over a selection, deleted first", 1, 2, "axyzc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    prepare("line", "abc", c.start, c.end);
    ASSERT_EQ(window->command("slow 600"), "slow");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(insert("xyz"), Outcome::inserted);
    // Every edit was answered late, after the application had carried it out.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(600));
    ASSERT_EQ(window->command("slow 0"), "slow");
    EXPECT_EQ(window->dump()["line"], c.expected);
  }
}

// An editor that draws a change at a later frame, and takes long over it (a long paragraph), is
// busy after the edit was answered. Texts one after another, each after the relay's look at the
// focus, find its loop free again: it is never set aside, and every text goes in once.
TEST_F(AtspiTextInsertionTest, TextsIntoAnEditorThatDrawsLateFindItAnswering) {
  prepare("area", "", 0, 0);
  // Half the bound the gate allows an application within a second, for each text.
  ASSERT_EQ(window->command("draw-late 5 150"), "draw-late");
  std::string expected;
  for (int index = 1; index <= 6; ++index) {
    SCOPED_TRACE(index);
    ASSERT_TRUE(accessibility->focusedElement().has_value());
    const std::string text = "text " + std::to_string(index) + " ";
    ASSERT_EQ(insert(text), Outcome::inserted);
    expected += text;
  }
  ASSERT_EQ(window->command("draw-late 0 0"), "draw-late");
  EXPECT_EQ(window->dump()["area"], expected);
}

// An edit that is not answered by the deadline has an outcome nobody knows: it is reported as
// such, and the application is asked nothing (its field is not ready) until it answers again.
TEST_F(AtspiTextInsertionTest, AnEditNotAnsweredInTimeIsUnknownAndTheApplicationSetAside) {
  prepare("line", "abc", 3, 3);
  const auto busyFor = AtspiTextInsertion::editTimeout + std::chrono::seconds(1);
  ASSERT_EQ(window->command("slow " + std::to_string(busyFor.count())), "slow");
  EXPECT_EQ(insert("xyz"), Outcome::unanswered);
  EXPECT_EQ(accessibility->focusedElement(), std::nullopt);
  // Once it answers, its field is there again, with the text in it once.
  EXPECT_TRUE(fake::waitFor([&] { return accessibility->focusedElement().has_value(); }));
  ASSERT_EQ(window->command("slow 0"), "slow");
  EXPECT_EQ(window->dump()["line"], "abcxyz");
}

// A GTK application answers over a direct connection of its own, and counts in characters.
TEST_F(AtspiTextInsertionTest, InsertsIntoAGtkEntryAndTextView) {
  window = startWindow(Toolkit::gtk);
  const InsertionCase cases[] = {
      {"line", "ab", 1, 1, "日本語", "a日本語b", 4},
      {"line", "a😀bc", 1, 3, "𠮷", "a𠮷c", 2},
      {"area", "x\ny", 2, 2, "か\u3099", "x\nか\u3099y", 4},
  };
  expectInsertions(cases);
}

} // namespace
} // namespace quillon
