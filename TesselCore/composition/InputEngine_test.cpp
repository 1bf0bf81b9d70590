/*
 * Runs the engine against fake host fields with hand-written time stamps and checks its edges: a
 * field that is released, a field that cannot report its text, and the engine's hold on its field.
 * A test releases the field by dropping its own pointer. Some tests pass a composition and others
 * none, since that decides whether kana keys still have somewhere to go afterwards.
 */
#include "TesselCore/composition/InputEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TesselCore/input/TrialText.h"
#include "TesselCore/testing/FakeEngine.h"
#include "TesselCore/testing/FakeField.h"

namespace tessel {
namespace {

// A host field that keeps what was finished; marked text is not shown.
std::shared_ptr<test::FakeField> appendingField() {
  auto field = std::make_shared<test::FakeField>();
  field->appends = true;
  return field;
}

const KeyEvent tapFirstKey{KeyEvent::Tap{0}};
const KeyEvent toAlphabet{KeyEvent::SetMode{InputMode::alphabet}};
const KeyEvent toKana{KeyEvent::SetMode{InputMode::kana}};

TEST(InputEngine, WithoutCompositionAReleasedFieldDropsEveryEventModeChangesIncluded) {
  auto field = std::make_shared<TrialText>("", 100);
  InputEngine engine(field, nullptr);
  engine.handle(tapFirstKey, 0);
  EXPECT_EQ(field->text(), "あ");
  field.reset();
  engine.handle(tapFirstKey, 0.5);
  // The dropped mode change must also leave the cycle of the first tap alone, so the toggle is
  // still remembered below.
  engine.handle(toAlphabet, 0.6);
  EXPECT_EQ(engine.mode(), InputMode::kana);
  EXPECT_TRUE(engine.isToggling());
  // Nothing is left to check here; the call only has to return without a target.
  engine.insertSideText("、");
}

TEST(InputEngine, AReleasedFieldLeavesTheKanaComposingButTheOtherModesInert) {
  auto field = appendingField();
  auto composition = CompositionManager::create(field, std::make_shared<test::FakeEngine>());
  InputEngine engine(field, composition);
  field.reset();
  engine.handle(tapFirstKey, 0);
  EXPECT_EQ(composition->reading(), "あ");
  engine.handle(toAlphabet, 0.1);
  EXPECT_EQ(engine.mode(), InputMode::alphabet);
  // With composeAlnum off the composition does not stand in for the alphabet mode, so this text
  // and the switch back to kana are both dropped.
  engine.handle(KeyEvent{KeyEvent::Text{"a"}}, 0.2);
  engine.handle(toKana, 0.3);
  EXPECT_EQ(engine.mode(), InputMode::alphabet);
  EXPECT_EQ(composition->reading(), "あ");
}

TEST(InputEngine, KeepsNoHoldOnTheHostFieldAfterAnyCall) {
  auto field = appendingField();
  auto composition = CompositionManager::create(field, std::make_shared<test::FakeEngine>());
  InputEngine engine(field, composition);
  engine.composeAlnum = true;
  engine.useMode(InputMode::alphabet);
  engine.handle(KeyEvent{KeyEvent::Tap{1}}, 0);
  engine.handle(KeyEvent{KeyEvent::Space{}}, 0.1);
  engine.insertSideText("!");
  EXPECT_EQ(field->text, "a !");
  // The test's pointer is the last strong one, so the watch expires only if neither engine nor
  // composition kept another.
  const std::weak_ptr<test::FakeField> watch = field;
  field.reset();
  EXPECT_TRUE(watch.expired());
}

TEST(InputEngine, WithoutTheTextBeforeTheCaretNothingCyclesOrRewritesAndAWordDeleteTakesNothing) {
  // A host field that cannot tell what stands before the caret.
  auto field = std::make_shared<test::FakeField>();
  InputEngine engine(field, nullptr);
  engine.handle(tapFirstKey, 0);
  engine.handle(tapFirstKey, 0.1);
  EXPECT_TRUE(engine.isToggling());
  engine.handle(KeyEvent{KeyEvent::UndoToggle{}}, 0.2);
  EXPECT_TRUE(engine.isToggling());
  engine.handle(KeyEvent{KeyEvent::Tap{9}}, 0.3);
  engine.handle(KeyEvent{KeyEvent::Delete{}}, 0.4);
  engine.handle(KeyEvent{KeyEvent::DeleteWord{}}, 0.5);
  // The second tap inserts again instead of replacing, and the undo, key 9 and the word delete
  // leave no call.
  EXPECT_EQ(field->calls, (std::vector<std::string>{"insert(あ)", "insert(あ)", "deleteBackward"}));
}

} // namespace
} // namespace tessel
