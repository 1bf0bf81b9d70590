#include "TesselCore/composition/InputEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TesselCore/input/TrialText.h"

namespace tessel {
namespace {

// A host field that keeps what was finished; marked text is not shown.
class Field : public MarkedTextSink {
public:
  std::optional<std::string> contextBefore() const override { return text; }
  void insert(std::string_view inserted) override { text += inserted; }
  void deleteBackward() override {}
  void moveCursor(std::int64_t) override {}
  void setMarked(std::string_view) override {}
  void finishMarked(std::string_view finished) override { text += finished; }
  std::string text;
};

// An engine with no candidates.
class SilentProvider : public CandidateProvider {
public:
  void convert(std::string_view, CandidatesCompletion completion) override { completion({}); }
  void learn(const ConversionCandidate&) override {}
  void predictions(const ConversionCandidate&, PredictionsCompletion completion) override {
    completion({});
  }
  void reset() override {}
};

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
  engine.handle(toAlphabet, 0.6);
  EXPECT_EQ(engine.mode(), InputMode::kana);
  EXPECT_TRUE(engine.isToggling());
  engine.insertSideText("、");
}

TEST(InputEngine, AReleasedFieldLeavesTheKanaComposingButTheOtherModesInert) {
  auto field = std::make_shared<Field>();
  auto composition = CompositionManager::create(field, std::make_shared<SilentProvider>());
  InputEngine engine(field, composition);
  field.reset();
  engine.handle(tapFirstKey, 0);
  EXPECT_EQ(composition->reading(), "あ");
  engine.handle(toAlphabet, 0.1);
  EXPECT_EQ(engine.mode(), InputMode::alphabet);
  engine.handle(KeyEvent{KeyEvent::Text{"a"}}, 0.2);
  engine.handle(toKana, 0.3);
  EXPECT_EQ(engine.mode(), InputMode::alphabet);
  EXPECT_EQ(composition->reading(), "あ");
}

TEST(InputEngine, KeepsNoHoldOnTheHostFieldAfterAnyCall) {
  auto field = std::make_shared<Field>();
  auto composition = CompositionManager::create(field, std::make_shared<SilentProvider>());
  InputEngine engine(field, composition);
  engine.composeAlnum = true;
  engine.useMode(InputMode::alphabet);
  engine.handle(KeyEvent{KeyEvent::Tap{1}}, 0);
  engine.handle(KeyEvent{KeyEvent::Space{}}, 0.1);
  engine.insertSideText("!");
  EXPECT_EQ(field->text, "a !");
  const std::weak_ptr<Field> watch = field;
  field.reset();
  EXPECT_TRUE(watch.expired());
}

// A host field that cannot tell what stands before the caret; it logs the calls it gets.
class BlindField : public TextSink {
public:
  std::optional<std::string> contextBefore() const override { return std::nullopt; }
  void insert(std::string_view text) override { calls.push_back("insert " + std::string(text)); }
  void deleteBackward() override { calls.emplace_back("delete"); }
  void moveCursor(std::int64_t) override { calls.emplace_back("move"); }
  std::vector<std::string> calls;
};

TEST(InputEngine, WithoutTheTextBeforeTheCaretNothingCyclesOrRewritesAndAWordDeleteTakesNothing) {
  auto field = std::make_shared<BlindField>();
  InputEngine engine(field, nullptr);
  engine.handle(tapFirstKey, 0);
  engine.handle(tapFirstKey, 0.1);
  EXPECT_TRUE(engine.isToggling());
  engine.handle(KeyEvent{KeyEvent::UndoToggle{}}, 0.2);
  EXPECT_TRUE(engine.isToggling());
  engine.handle(KeyEvent{KeyEvent::Tap{9}}, 0.3);
  engine.handle(KeyEvent{KeyEvent::Delete{}}, 0.4);
  engine.handle(KeyEvent{KeyEvent::DeleteWord{}}, 0.5);
  EXPECT_EQ(field->calls, (std::vector<std::string>{"insert あ", "insert あ", "delete"}));
}

} // namespace
} // namespace tessel
