/*
 * Checks a composition manager against a fake host field and a fake conversion engine. The first
 * half replays script files in which each line is a step or an expectation; every file runs twice,
 * once with the engine answering inside the call and once with answers held until the script
 * releases them. The field, the engine and the scripted hooks write into one log, so an
 * expectation on it checks the order of calls as well as their content. The single tests that
 * follow cover what a script cannot express: hooks that call back into the manager, objects
 * released in the middle of a call, completions run twice, and string views into the manager's own
 * data.
 */
#include "TesselCore/composition/CompositionManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "TesselCore/base/Graphemes.h"
#include "TesselCore/composition/KeySteps_test.h"
#include "TesselCore/testing/Calendars.h"
#include "TesselCore/testing/FakeEngine.h"
#include "TesselCore/testing/FakeField.h"
#include "TesselCore/words/DateWords.h"

namespace tessel {
namespace {

// MARK: fakes

std::string join(const std::vector<std::string>& parts) {
  // The separator depends on the text so far, not on the position, so empty leading parts leave no
  // trace: "", "a" gives "a", while "a", "", "b" gives two spaces between the letters. A list
  // holding one empty text therefore compares equal to an empty list.
  std::string joined;
  for (const std::string& part : parts) {
    joined += (joined.empty() ? "" : " ") + part;
  }
  return joined;
}

// Candidates are compared as one space-separated line, so a candidate text that itself holds a
// space looks like two candidates.
std::string joinTexts(const std::vector<ConversionCandidate>& candidates) {
  std::vector<std::string> texts;
  texts.reserve(candidates.size());
  for (const ConversionCandidate& candidate : candidates) {
    texts.push_back(candidate.text);
  }
  return join(texts);
}

// The host field and the conversion engine record their calls into one log, in order; the
// engine answers from its table, inside the call or when the test says.
std::shared_ptr<test::FakeField> recordingField(std::vector<std::string>& log) {
  return std::make_shared<test::FakeField>(&log);
}

std::shared_ptr<test::FakeEngine> recordingEngine(std::vector<std::string>& log,
                                                  bool answersInline) {
  auto engine = std::make_shared<test::FakeEngine>(&log);
  if (!answersInline) {
    engine->answerLate();
  }
  return engine;
}

// MARK: scenario runner

enum class Mode { answersInline, answersLate };

// Runs of spaces count as one separator and blank text gives an empty vector, so callers can ask
// for an optional argument with empty() or size().
std::vector<std::string> words(std::string_view text) {
  std::istringstream stream{std::string(text)};
  std::vector<std::string> parts;
  for (std::string part; stream >> part;) {
    parts.push_back(part);
  }
  return parts;
}

// Gives scripts a word for a missing index, as in "expect selected none".
std::string optionalText(const std::optional<std::int64_t>& value) {
  return value ? std::to_string(*value) : "none";
}

// Replays one scenario file. Lines starting "inline:" or "late:" apply only in that mode;
// "answer"/"drop" are no-ops in the inline mode, whose answers have run already.
class Scenario {
public:
  // The clock and the hooks installed here capture this, so a Scenario has to stay at one address
  // for as long as its manager lives.
  Scenario(Mode mode, std::string name)
      : mode_(mode), name_(std::move(name)), sink_(recordingField(log_)),
        provider_(recordingEngine(log_, mode == Mode::answersInline)) {
    // The clock reads now_ at each call instead of copying it, which is how a later wait step
    // moves the manager's time.
    manager_ = CompositionManager::create(sink_, provider_, [this] { return now_; });
    // Date words depend on the clock and would add entries of their own to the lists that scripts
    // compare word for word.
    manager_->dateCandidates = false;
    manager_->hooks.onPartialCommit = [this](std::string_view text) {
      log_.push_back("onPartialCommit(" + std::string(text) + ")");
    };
    manager_->hooks.onCommitWord = [this](std::string_view reading, std::string_view text,
                                          CompositionManager::Offer offer) {
      log_.push_back("onCommitWord(" + std::string(reading) + "," + std::string(text) + "," +
                     (offer == CompositionManager::Offer::first ? "first" : "other") + ")");
    };
    manager_->hooks.onLearn = [this] { log_.push_back("onLearn"); };
    manager_->hooks.onTypingEvent = [this](const TypingEvent& event) {
      // Of the event's sources only aiPlaced is marked; events from other sources look alike in
      // the log.
      log_.push_back("onTypingEvent(" + event.reading + "," + event.text +
                     (event.source == TypingEvent::Source::aiPlaced ? ",aiPlaced" : "") + ")");
    };
    manager_->hooks.onTypingUndo = [this] { log_.push_back("onTypingUndo"); };
    keys_.emplace(sink_, manager_, sink_->field);
  }

  void run(std::istream& input) {
    std::string line;
    for (int number = 1; std::getline(input, line); ++number) {
      // The trace puts file, line number and script line into each failure message. A fatal
      // assertion inside step returns from step only, so the loop still goes on with the next
      // script line; an exception, such as one from args.at on a missing argument, ends the whole
      // replay.
      SCOPED_TRACE(name_ + ":" + std::to_string(number) + ": " + line);
      step(line);
    }
  }

private:
  // Takes the line by value because the mode tag and leading spaces are cut from it in place. For
  // example "late: answer last" is skipped in the inline mode; in the late mode it becomes "answer
  // last", with the verb "answer" and the single argument "last". A '#' marks a comment only in
  // the first column.
  void step(std::string line) {
    if (line.empty() || line.front() == '#') {
      return;
    }
    for (auto [prefix, only] :
         {std::pair{"inline:", Mode::answersInline}, std::pair{"late:", Mode::answersLate}}) {
      const std::string_view tag(prefix);
      if (line.starts_with(tag)) {
        if (mode_ != only) {
          return;
        }
        line.erase(0, tag.size());
      }
    }
    const auto space = line.find_first_not_of(' ');
    line.erase(0, space == std::string::npos ? line.size() : space);
    const std::string verb = line.substr(0, line.find(' '));
    // rest keeps the text after the verb exactly as written, inner spaces included, while args is
    // the same text split into words. Steps that pass on free text use rest.
    const std::string rest = line.size() > verb.size() ? line.substr(verb.size() + 1) : "";
    const auto args = words(rest);
    if (verb == "engine") {
      // engine READING: TEXT TEXT/COUNT ...; a text without a count covers the whole reading.
      const auto colon = rest.find(':');
      const std::string reading = rest.substr(0, colon);
      std::vector<ConversionCandidate> list;
      for (const std::string& item : words(rest.substr(colon + 1))) {
        const auto slash = item.find('/');
        // "engine かんじ: 漢字 感/2" gives 漢字 a count of 3, the graphemes of the reading, and 感 a count
        // of 2. The candidates are numbered 0 and 1 because the list's size is read before each
        // one is added.
        const std::int64_t count = slash == std::string::npos
                                       ? static_cast<std::int64_t>(graphemeCount(reading))
                                       : std::stoll(item.substr(slash + 1));
        list.emplace_back(item.substr(0, slash), count, static_cast<std::int64_t>(list.size()));
      }
      // Replaces the whole entry, so a second engine step for the same reading changes what later
      // answers contain.
      provider_->table[reading] = std::move(list);
    } else if (verb == "predicts") {
      // predicts TEXT: FOLLOW...: the engine's predictions after a committed text.
      const auto colon = rest.find(':');
      provider_->predictionTable[rest.substr(0, colon)] = words(rest.substr(colon + 1));
    } else if (verb == "answerPredictions") {
      if (mode_ == Mode::answersLate) {
        ASSERT_FALSE(provider_->pendingPredictions.empty());
        // The callback is moved out and erased before it runs, so a prediction request made from
        // inside it can change the pending list without touching the callback being run.
        auto answer = std::move(provider_->pendingPredictions.front());
        provider_->pendingPredictions.erase(provider_->pendingPredictions.begin());
        answer();
      }
    } else if (verb == "insertPrediction") {
      manager_->insertPrediction(rest);
    } else if (verb == "clearPredictions") {
      manager_->clearPredictions();
    } else if (verb == "bar") {
      manager_->selectBar(std::stoll(args.at(0)));
    } else if (verb == "aiPredictions") {
      // aiPredictions REVISION TEXT...: expect the result as accepted or refused.
      const std::vector<std::string> texts(args.begin() + 2, args.end());
      // The first word is the expected outcome and the second the revision: "aiPredictions refused
      // 2 は も" offers は and も for revision 2 and expects a refusal.
      EXPECT_EQ(manager_->applyAIPredictions(texts, std::stoll(args.at(1))) ? "accepted"
                                                                            : "refused",
                args.at(0));
    } else if (verb == "aiPick") {
      // aiPick accepted|refused TEXT: against the current list.
      std::vector<std::string> texts;
      // The pick is offered together with the manager's present reading and complete list, so this
      // step never presents an outdated list.
      for (const ConversionCandidate& candidate : manager_->candidates()) {
        texts.push_back(candidate.text);
      }
      EXPECT_EQ(manager_->applyAIPick(args.at(1), manager_->reading(), texts) ? "accepted"
                                                                              : "refused",
                args.at(0));
    } else if (verb == "aiCompletions") {
      // aiCompletions accepted|refused TEXT=KANA...
      std::vector<CompositionManager::AICompletion> items;
      for (auto at = args.begin() + 1; at != args.end(); ++at) {
        const auto equals = at->find('=');
        // Splits at the first '=', so "猫=ねこ" gives 猫 and ねこ. Without one, npos + 1 wraps to 0 and
        // the whole item serves as both halves.
        items.push_back({at->substr(0, equals), at->substr(equals + 1)});
      }
      EXPECT_EQ(manager_->applyAICompletions(items, manager_->reading()) ? "accepted" : "refused",
                args.at(0));
    } else if (verb == "remember") {
      // remember PREVIOUS TEXT: phrase memory learns TEXT after PREVIOUS.
      manager_->sources.memory.record("", args.at(1), args.at(0), now_);
    } else if (verb == "map") {
      // map READING TO: what conversionReading gives for READING ("-" for the empty string);
      // other readings are converted as they are.
      conversions_[args.at(0)] = args.at(1) == "-" ? "" : args.at(1);
      // The hook looks the reading up when it is called, so mappings added by later map steps
      // apply too. Each map step installs an equal hook again, which changes nothing.
      manager_->hooks.conversionReading = [this](std::string_view reading) {
        auto found = conversions_.find(std::string(reading));
        return found == conversions_.end() ? std::string(reading) : found->second;
      };
    } else if (verb == "loanwords" || verb == "emoji" || verb == "alnumCompletions") {
      // loanwords|emoji|alnumCompletions READING: WORD...: what that hook gives for READING
      // (nothing for others).
      const auto colon = rest.find(':');
      // The hook below keeps this reference. Inserting into a std::map does not move its existing
      // entries, so it stays valid when another verb adds a table of its own.
      auto& table = wordHooks_[verb];
      table[rest.substr(0, colon)] = words(rest.substr(colon + 1));
      // Further lines for the same verb add readings to the table this hook already reads. The
      // conditional expression below yields the chosen source itself, not a copy, which is why it
      // can be assigned to.
      CompositionManager::WordsHook hook = [&table](std::string_view reading) {
        auto found = table.find(std::string(reading));
        return found == table.end() ? std::vector<std::string>{} : found->second;
      };
      (verb == "loanwords" ? manager_->sources.loanwords
       : verb == "emoji"   ? manager_->sources.emojiLookup
                           : manager_->sources.alnumCompletions) = hook;
    } else if (verb == "choice") {
      // choice READING TEXT: the user chose TEXT for READING before.
      manager_->sources.learned.record(args.at(0), args.at(1), now_);
    } else if (verb == "rememberWord") {
      manager_->sources.memory.rememberWord(args.at(0), args.at(1), now_);
    } else if (verb == "lexicon") {
      // The lexicon is rebuilt from a copy of its entries plus the new one, so repeated lexicon
      // steps add up instead of replacing each other.
      std::vector<UserLexicon::Entry> entries = manager_->sources.lexicon.entries();
      entries.push_back({args.at(0), args.at(1)});
      manager_->sources.lexicon = UserLexicon(entries);
    } else if (verb == "context") {
      // A bare "context" sets an empty string, which is not the same as a field with no context at
      // all.
      sink_->context = rest;
    } else if (verb == "type") {
      manager_->insert(rest);
    } else if (verb == "replaceLast") {
      manager_->replaceLast(rest);
    } else if (verb == "replaceTail") {
      // Without a second argument the tail is cut and nothing is put in its place.
      manager_->replaceTail(std::stoll(args.at(0)), args.size() > 1 ? args.at(1) : "");
    } else if (verb == "delete") {
      manager_->deleteBackward();
    } else if (verb == "deleteWord") {
      manager_->deleteWord(std::nullopt);
    } else if (verb == "move") {
      manager_->moveCursor(std::stoll(args.at(0)));
    } else if (verb == "boundary") {
      manager_->moveBoundary(std::stoll(args.at(0)));
    } else if (verb == "focus") {
      manager_->setFocus(std::stoll(args.at(0)));
    } else if (verb == "clearFocus") {
      manager_->clearFocus();
    } else if (verb == "commit") {
      manager_->commitSelectedOrReading();
    } else if (verb == "commitCandidate") {
      // Hands over a copy, so the candidate stays intact even when the commit empties or replaces
      // the list it was read from.
      manager_->commit(ConversionCandidate(manager_->candidates().at(std::stoul(args.at(0)))));
    } else if (verb == "commitAsIs") {
      manager_->commitAsIs();
    } else if (verb == "commitReplacing") {
      manager_->commitReplacing(rest);
    } else if (verb == "forgetLastCommit") {
      manager_->forgetLastCommit();
    } else if (verb == "usage") {
      manager_->usage = UsageFeatures();
    } else if (verb == "remembers") {
      // Any argument other than "on" turns the setting off.
      manager_->remembers = args.at(0) == "on";
    } else if (verb == "contextRanking") {
      manager_->contextRanking = args.at(0) == "on";
    } else if (verb == "after") {
      // after TEXT: what the host's field holds after the caret.
      manager_->hooks.contextAfter = [text = rest] { return text; };
    } else if (verb == "clearLog") {
      log_.clear();
    } else if (verb == "wait") {
      // Seconds, with fractions allowed. Nothing else in the replay moves the clock.
      now_ = now_ + std::stod(args.at(0));
    } else if (verb == "select") {
      manager_->selectNext();
    } else if (verb == "abandon") {
      manager_->abandon();
    } else if (verb == "answer" || verb == "drop") {
      if (mode_ == Mode::answersInline) {
        return;
      }
      // answer [N|last]: the Nth pending request (default the oldest), answered from the table.
      // "last" names the newest request.
      ASSERT_FALSE(provider_->pending.empty());
      // The assertion above rules out an empty list, so size() - 1 cannot wrap around. With three
      // requests open, "answer" takes index 0, "answer 1" the middle one and "answer last" index
      // 2.
      const std::size_t index = args.empty()           ? 0
                                : args.at(0) == "last" ? provider_->pending.size() - 1
                                                       : std::stoul(args.at(0));
      ASSERT_LT(index, provider_->pending.size());
      // The request leaves the list before its completion runs, because the completion can make
      // the manager ask again and append to that same list. For "drop" the request is simply
      // destroyed here, unanswered.
      test::FakeEngine::Pending request = std::move(provider_->pending[index]);
      provider_->pending.erase(provider_->pending.begin() + static_cast<std::ptrdiff_t>(index));
      if (verb == "answer") {
        request.completion(provider_->answerFor(request.reading));
      }
    } else if (verb == "expect") {
      // The value is everything after the first space, unsplit, and has to match the joined result
      // exactly. "expect candidates 漢字 ｶﾝｼﾞ" compares against "漢字 ｶﾝｼﾞ", and "expect candidates"
      // alone expects an empty list.
      const auto gap = rest.find(' ');
      expect(args.empty() ? "" : args.front(),
             gap == std::string::npos ? "" : rest.substr(gap + 1));
    } else if (!keys_->step(verb, rest)) {
      // Reached when this chain does not know the verb and KeySteps turns it down as well, so a
      // misspelt step fails the test instead of being passed over.
      FAIL() << "unknown step " << verb;
    }
  }

  // Compares one piece of the manager's state, written out as text, with the script's value.
  // Mismatches are non-fatal, so later expectations in the file still run.
  void expect(const std::string& what, const std::string& value) {
    if (what == "reading") {
      EXPECT_EQ(manager_->reading(), value);
    } else if (what == "candidates") {
      EXPECT_EQ(joinTexts(manager_->candidates()), value);
    } else if (what == "counts") {
      // The candidates' reading counts, in order.
      std::vector<std::string> counts;
      for (const ConversionCandidate& candidate : manager_->candidates()) {
        counts.push_back(std::to_string(candidate.readingCount));
      }
      EXPECT_EQ(join(counts), value);
    } else if (what == "candidatesReading") {
      EXPECT_EQ(manager_->candidatesReading(), value == "-" ? "" : value);
    } else if (what == "selected") {
      EXPECT_EQ(optionalText(manager_->selectedIndex()), value);
    } else if (what == "focus") {
      EXPECT_EQ(optionalText(manager_->focusLength()), value);
    } else if (what == "focusCandidates") {
      EXPECT_EQ(joinTexts(manager_->focusCandidates()), value);
    } else if (what == "bar") {
      EXPECT_EQ(join(manager_->barWords()), value);
    } else if (what == "barSelected") {
      EXPECT_EQ(optionalText(manager_->barSelected()), value);
    } else if (what == "barIsCurrent") {
      EXPECT_EQ(manager_->barIsCurrent() ? "yes" : "no", value);
    } else if (what == "learned") {
      // expect learned READING TEXT...: the remembered choices, most recent first.
      std::vector<std::string> texts;
      for (const LearnedChoices::Item& item : manager_->sources.learned.items(words(value).at(0))) {
        texts.push_back(item.text);
      }
      // The first word of the value is the reading to look up and the remainder the expected
      // texts. A reading on its own expects that nothing is remembered for it.
      const auto gap = value.find(' ');
      EXPECT_EQ(join(texts), gap == std::string::npos ? "" : value.substr(gap + 1));
    } else if (what == "memoryWords") {
      std::vector<std::string> texts;
      for (const PhraseMemory::Word& word : manager_->sources.memory.words()) {
        texts.push_back(word.reading + "=" + word.text);
      }
      EXPECT_EQ(join(texts), value);
    } else if (what == "counters") {
      // expect counters COUNTER=COUNT...: in the record's order.
      std::vector<std::string> counts;
      for (const auto& [counter, count] : manager_->sources.counters.counts) {
        counts.push_back(counter + "=" + std::to_string(count));
      }
      EXPECT_EQ(join(counts), value);
    } else if (what == "unranked") {
      EXPECT_EQ(join(manager_->unrankedTexts()), value);
    } else if (what == "predictions") {
      EXPECT_EQ(join(manager_->predictions()), value);
    } else if (what == "aiWords") {
      // The words are listed in the order their container yields them, and the script has to name
      // them in that order.
      const auto words = manager_->barAIWords();
      EXPECT_EQ(join(std::vector<std::string>(words.begin(), words.end())), value);
    } else if (what == "revision") {
      EXPECT_EQ(std::to_string(manager_->predictionRevision()), value);
    } else if (what == "log") {
      EXPECT_EQ(join(log_), value);
      // Cleared even after a mismatch, so each log expectation covers only the calls since the
      // previous one or since clearLog.
      log_.clear();
    } else if (!keys_->expect(what, value)) {
      FAIL() << "unknown expectation " << what;
    }
  }

  Mode mode_;
  std::string name_;
  // Stands before sink_ and provider_ because both are constructed with its address; being
  // declared first, it is also destroyed after them.
  std::vector<std::string> log_;
  std::map<std::string, std::string> conversions_;
  // Per hook, what it gives for each reading.
  std::map<std::string, std::map<std::string, std::vector<std::string>>> wordHooks_;
  // A fixed start makes results that depend on time the same on every run.
  Moment now_{800'000'000};
  std::shared_ptr<test::FakeField> sink_;
  std::shared_ptr<test::FakeEngine> provider_;
  std::shared_ptr<CompositionManager> manager_;
  // Filled in the constructor's body, since it needs manager_, which exists only from there on.
  std::optional<test::KeySteps> keys_;
};

// Returns bare file names, since they also form the test names; the test puts the directory back
// in front. A missing directory throws.
std::vector<std::string> scenarioFiles() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(TESSEL_TESTDATA)) {
    if (entry.path().extension() == ".scenario") {
      names.push_back(entry.path().filename().string());
    }
  }
  // directory_iterator gives no particular order, so sorting keeps the order of the tests the same
  // between runs and machines.
  std::sort(names.begin(), names.end());
  return names;
}

class CompositionScenario : public testing::TestWithParam<std::tuple<std::string, Mode>> {};

TEST_P(CompositionScenario, Replays) {
  const auto& [name, mode] = GetParam();
  std::ifstream file(std::filesystem::path(TESSEL_TESTDATA) / name);
  ASSERT_TRUE(file) << name;
  Scenario scenario(mode, name);
  scenario.run(file);
}

INSTANTIATE_TEST_SUITE_P(Files, CompositionScenario,
                         testing::Combine(testing::ValuesIn(scenarioFiles()),
                                          testing::Values(Mode::answersInline, Mode::answersLate)),
                         [](const testing::TestParamInfo<CompositionScenario::ParamType>& info) {
                           // GoogleTest accepts only letters, digits and underscores here, and
                           // each name has to be unique. "quick-undo.scenario" in the late mode
                           // becomes "quick_undo_late". Files that differ only in '-' against '_',
                           // or only after the first dot, would collide.
                           std::string name = std::get<0>(info.param);
                           name = name.substr(0, name.find('.'));
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name + (std::get<1>(info.param) == Mode::answersInline ? "_inline"
                                                                                         : "_late");
                         });

// MARK: lifetime

// One manager over a recording sink and a fake engine sharing one log.
struct Harness {
  explicit Harness(bool answersInline)
      : sink(recordingField(log)), provider(recordingEngine(log, answersInline)),
        manager(CompositionManager::create(sink, provider)) {
    manager->dateCandidates = false;
  }

  // Has to stay the first member: the field and the engine are built with its address and must be
  // destroyed before it.
  std::vector<std::string> log;
  std::shared_ptr<test::FakeField> sink;
  std::shared_ptr<test::FakeEngine> provider;
  std::shared_ptr<CompositionManager> manager;
};

TEST(CompositionManager, LateAnswerAfterManagerIsGoneDoesNothing) {
  Harness harness(false);
  auto& log = harness.log;
  auto& provider = harness.provider;
  auto& manager = harness.manager;
  provider->table["か"] = {ConversionCandidate("蚊", 1, 0)};
  manager->insert("か");
  // Lets go of the manager while its request is still open. The engine keeps the completion, and
  // running it afterwards must add nothing to the two calls that the insert logged.
  manager.reset();
  ASSERT_EQ(provider->pending.size(), 1u);
  provider->pending.front().completion(provider->answerFor("か"));
  EXPECT_EQ(join(log), "setMarked(か) convert(か)");
}

TEST(CompositionManager, RepeatedAnswerDoesNotReplaceTheListUnderASelection) {
  Harness harness(false);
  auto& provider = harness.provider;
  auto& manager = harness.manager;
  manager->insert("かい");
  ASSERT_EQ(provider->pending.size(), 1u);
  auto completion = provider->pending.front().completion;
  completion({ConversionCandidate("貝", 2, 0), ConversionCandidate("会", 2, 1)});
  // The first step selects index 0 and the second index 1, which is 会. If the second, shorter
  // answer were accepted, index 1 would stand for some other word while the user still has 会
  // selected.
  manager->selectNext();
  manager->selectNext();
  const auto answered = manager->candidates();
  completion({ConversionCandidate("貝", 2, 0)});
  EXPECT_EQ(manager->candidates(), answered);
  EXPECT_EQ(manager->selectedIndex(), 1);
}

TEST(CompositionManager, RepeatedFocusAnswerDoesNotResetTheFocusSelection) {
  Harness harness(false);
  auto& provider = harness.provider;
  auto& manager = harness.manager;
  manager->insert("わたしは");
  manager->setFocus(3);
  // One request is for the whole reading and one for the focused わたし. The focus request came
  // second, so it is at the back, and the first stays unanswered throughout.
  ASSERT_EQ(provider->pending.size(), 2u);
  auto completion = provider->pending.back().completion;
  completion({ConversionCandidate("私", 3, 0), ConversionCandidate("渡し", 3, 1)});
  // One step is enough to reach index 1 here, because a focus answer already selects its first
  // candidate; the ordinary list starts with nothing selected.
  manager->selectNext();
  ASSERT_EQ(manager->focusIndex(), 1);
  completion({ConversionCandidate("綿市", 3, 0)});
  EXPECT_EQ(joinTexts(manager->focusCandidates()), "私 渡し");
  EXPECT_EQ(manager->focusIndex(), 1);
}

TEST(CompositionManager, DateWordsEnterSecondAndTheirCommitLearnsNoChoice) {
  std::vector<std::string> log;
  auto sink = recordingField(log);
  auto provider = recordingEngine(log, true);
  provider->table["きのう"] = {ConversionCandidate("昨日", 3, 0)};
  const Moment now{800'000'000};
  // Clock and calendar are both pinned, so the date words the test computes below from the same
  // moment and time zone are the ones the manager offers, whatever the day or place of the run.
  auto manager = CompositionManager::create(
      sink, provider, [now] { return now; }, [] { return test::calendarIn("Asia/Tokyo"); });
  int learnCalls = 0;
  manager->hooks.onLearn = [&] { ++learnCalls; };
  manager->insert("きのう");
  const auto dates = DateWords::candidates("きのう", now, *test::calendarIn("Asia/Tokyo"));
  ASSERT_FALSE(dates.empty());
  ASSERT_GE(manager->candidates().size(), 2u);
  EXPECT_EQ(manager->candidates()[1].text, dates.front());
  manager->commit(ConversionCandidate(manager->candidates()[1]));
  EXPECT_EQ(log.back(), "predictions(" + dates.front() + ")");
  // The engine is still told to learn the date word. It is the manager's own record of choices
  // that has to stay empty, since the right date for きのう changes from day to day.
  EXPECT_NE(std::find(log.begin(), log.end(), "learn(" + dates.front() + ")"), log.end());
  EXPECT_TRUE(manager->sources.learned.items("きのう").empty());
  EXPECT_EQ(learnCalls, 0);
}

TEST(CompositionManager, GoneSinkStillUpdatesState) {
  Harness harness(true);
  auto& log = harness.log;
  auto& sink = harness.sink;
  auto& manager = harness.manager;
  // Releases the test's reference to the field. If the manager kept the field alive, setMarked(ab)
  // would turn up in the log; reading and list have to advance regardless.
  sink.reset();
  manager->insert("ab");
  EXPECT_EQ(manager->reading(), "ab");
  EXPECT_EQ(manager->candidatesReading(), "ab");
  EXPECT_EQ(join(log), "");
}

TEST(CompositionManager, HostDroppingItsReferenceInsideOnChangeFreesNothingUnderTheCall) {
  Harness harness(true);
  auto& manager = harness.manager;
  std::weak_ptr<CompositionManager> watch = manager;
  // Drops the last outside reference from within insert, so the manager has to hold on to itself
  // until the call returns. The weak pointer then shows that it was freed afterwards and that
  // nothing still owns it.
  manager->hooks.onChange = [&manager] { manager.reset(); };
  manager->insert("か");
  EXPECT_TRUE(watch.expired());
}

TEST(CompositionManager, SelectNextFromOnChangeDuringAnswerKeepsSelectionInRange) {
  Harness harness(true);
  auto& provider = harness.provider;
  auto& manager = harness.manager;
  provider->table["かい"] = {ConversionCandidate("貝", 2, 0), ConversionCandidate("会", 2, 1)};
  int depth = 0;
  manager->hooks.onChange = [&] {
    // selectNext can raise onChange again, so depth limits the nesting: it is counted on each
    // call, and at most three of them can step. The second condition waits until the list belongs
    // to the current reading.
    if (depth++ < 3 && manager->candidatesReading() == manager->reading()) {
      manager->selectNext();
    }
  };
  manager->insert("かい");
  ASSERT_TRUE(manager->selectedIndex());
  EXPECT_LT(*manager->selectedIndex(), static_cast<std::int64_t>(manager->candidates().size()));
}

TEST(CompositionManager, ContextAfterCallingBackInLeavesTheNewerAnswerInPlace) {
  Harness harness(true);
  auto& provider = harness.provider;
  auto& manager = harness.manager;
  provider->table["かんじ"] = {ConversionCandidate("漢字", 3, 0)};
  provider->table["かんじた"] = {ConversionCandidate("感じた", 4, 0)};
  UsageFeatures usage;
  usage.seed("かんじ", "幹事", 1, Moment{1});
  manager->usage = usage;
  manager->contextRanking = true;
  // The host types on from inside the hook: the answer being ranked is stale when it returns.
  bool typed = false;
  manager->hooks.contextAfter = [&] {
    // Typing た refreshes the list and calls this hook again, so the flag stops endless nesting.
    // With the engine answering inline, the list for かんじた is complete before the outer hook
    // returns with the ranking for かんじ.
    if (!typed) {
      typed = true;
      manager->insert("た");
    }
    return std::string();
  };
  manager->insert("かんじ");
  EXPECT_EQ(manager->candidatesReading(), "かんじた");
  // The manager puts the reading in half-width katakana after the engine's word, so the list is
  // longer than the engine's table entry.
  EXPECT_EQ(joinTexts(manager->candidates()), "感じた ｶﾝｼﾞﾀ");
  // A hook that takes the features away leaves the answer unranked.
  manager->abandon();
  manager->hooks.contextAfter = [&] {
    manager->usage.reset();
    return std::string();
  };
  // Assigns a copy, so the hook's reset empties the manager's features while the local ones stay
  // as they are.
  manager->usage = usage;
  manager->insert("かんじ");
  EXPECT_EQ(joinTexts(manager->candidates()), "漢字 ｶﾝｼﾞ");
}

TEST(CompositionManager, HookTypingOnDuringARefreshLeavesTheNewerListCurrent) {
  // The host types on from inside a hook that the refresh calls before it sets a list: the
  // list for the older reading must not replace the newer one.
  for (const std::string hook : {"conversionReading", "alnumCompletions"}) {
    SCOPED_TRACE(hook);
    Harness harness(true);
    auto& manager = harness.manager;
    bool typed = false;
    // Types only once, because the insert runs the same hook again from the nested refresh. The
    // hooks otherwise return the reading unchanged or no words, so the outcome depends on nothing
    // but which refresh sets its list last.
    auto typeOn = [&] {
      if (!typed) {
        typed = true;
        manager->insert("b");
      }
    };
    if (hook == "conversionReading") {
      manager->hooks.conversionReading = [&](std::string_view reading) {
        typeOn();
        return std::string(reading);
      };
    } else {
      manager->sources.alnumCompletions = [&](std::string_view) {
        typeOn();
        return std::vector<std::string>{};
      };
    }
    manager->insert("a");
    EXPECT_EQ(manager->reading(), "ab");
    EXPECT_EQ(manager->candidatesReading(), "ab");
    EXPECT_TRUE(manager->barIsCurrent());
  }
}

TEST(CompositionManager, EditFromTheMarkedTextUpdateOfARefreshAsksOnce) {
  // onChange types on while the refresh shows the reading: the refresh of that edit asks for
  // the newer reading, and the outer refresh asks for nothing more.
  Harness harness(false);
  auto& log = harness.log;
  auto& provider = harness.provider;
  auto& manager = harness.manager;
  manager->hooks.onChange = [&] {
    // Holds only for the first change: once き is in, the reading is かき and the nested change
    // notification does nothing. The log expected below accordingly has no convert(か), because the
    // outer refresh gives up before asking.
    if (manager->reading() == "か") {
      manager->insert("き");
    }
  };
  manager->insert("か");
  EXPECT_EQ(join(log), "setMarked(か) setMarked(かき) convert(かき)");
  ASSERT_EQ(provider->pending.size(), 1u);
  provider->pending.front().completion({ConversionCandidate("柿", 2, 0)});
  EXPECT_EQ(manager->candidatesReading(), "かき");
}

TEST(CompositionManager, HookReplacingItselfWhileRunningIsSafe) {
  // A one-shot hook that clears itself: what it captured must outlive its own call.
  for (const std::string hook :
       {"conversionReading", "alnumCompletions", "loanwords", "emojiLookup", "contextAfter"}) {
    SCOPED_TRACE(hook);
    Harness harness(true);
    auto& provider = harness.provider;
    auto& manager = harness.manager;
    provider->table["かんじ"] = {ConversionCandidate("漢字", 3, 0)};
    // Ranking has to be switched on for contextAfter to be called at all; the other four hooks run
    // without depending on it.
    UsageFeatures usage;
    usage.seed("かんじ", "幹事", 1, Moment{1});
    manager->usage = usage;
    manager->contextRanking = true;
    int calls = 0;
    // Too long for the small-string buffer of the common standard libraries, so the text lives on
    // the heap. Reading it after the closure was destroyed would touch freed memory, which a
    // memory checker can report.
    const std::string captured(64, 'x');
    auto words = [&manager, &calls, hook, captured](std::string_view) {
      ++calls;
      if (hook == "alnumCompletions") {
        manager->sources.alnumCompletions = nullptr;
      } else if (hook == "loanwords") {
        manager->sources.loanwords = nullptr;
      } else {
        manager->sources.emojiLookup = nullptr;
      }
      // Reads the capture after the hook has cleared itself, which is the moment that matters. The
      // manager has to be running a copy, or otherwise keep the function alive until it returns.
      return std::vector<std::string>{captured.substr(0, 1)};
    };
    if (hook == "conversionReading") {
      manager->hooks.conversionReading = [&manager, &calls, captured](std::string_view reading) {
        ++calls;
        manager->hooks.conversionReading = nullptr;
        // Adds nothing to the reading, yet still uses the captured string after the hook was
        // cleared.
        return std::string(reading) + captured.substr(0, 0);
      };
    } else if (hook == "contextAfter") {
      manager->hooks.contextAfter = [&manager, &calls, captured] {
        ++calls;
        manager->hooks.contextAfter = nullptr;
        return captured.substr(0, 1);
      };
    } else if (hook == "alnumCompletions") {
      manager->sources.alnumCompletions = words;
    } else if (hook == "loanwords") {
      manager->sources.loanwords = words;
    } else {
      manager->sources.emojiLookup = words;
    }
    // Completions for letters and digits are looked up for a Latin reading, while the other hooks
    // are reached with kana.
    manager->insert(hook == "alnumCompletions" ? "x" : "かんじ");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(manager->candidatesReading(), manager->reading());
  }
}

TEST(CompositionManager, EditFromAQueuedStepDropsTheRestOfTheQueue) {
  // Two steps and a commit wait for the answer; the host types on when the first step shows.
  // The edit clears the queue: the later step and the commit asked for before it are not
  // carried over to the new reading.
  Harness harness(false);
  auto& log = harness.log;
  auto& provider = harness.provider;
  auto& manager = harness.manager;
  provider->table["かんじ"] = {ConversionCandidate("漢字", 3, 0),
                               ConversionCandidate("感じ", 3, 1)};
  provider->table["かんじな"] = {ConversionCandidate("漢字な", 4, 0)};
  manager->insert("かんじ");
  // No answer has come yet, so neither step can select anything; both wait in the queue, with the
  // commit behind them.
  manager->selectNext();
  manager->selectNext();
  manager->commitSelectedOrReading();
  bool typed = false;
  manager->hooks.onChange = [&] {
    // A selection first exists when the answer arrives and the first queued step is carried out,
    // so the edit lands with one step and the commit still waiting.
    if (!typed && manager->selectedIndex()) {
      typed = true;
      manager->insert("な");
    }
  };
  ASSERT_EQ(provider->pending.size(), 1u);
  provider->pending.front().completion(provider->answerFor("かんじ"));
  EXPECT_EQ(manager->reading(), "かんじな");
  // The first request was answered in place and never removed from the fake's list, so the new
  // request for かんじな is the second and sits at the back.
  ASSERT_EQ(provider->pending.size(), 2u);
  provider->pending.back().completion(provider->answerFor("かんじな"));
  EXPECT_EQ(manager->reading(), "かんじな");
  EXPECT_EQ(manager->candidatesReading(), "かんじな");
  EXPECT_EQ(manager->selectedIndex(), std::nullopt);
  // A commit carried over from the old reading would have finished the marked text, so no such
  // call may appear in the log.
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const std::string& call) { return call.starts_with("finishMarked"); }),
            0);
}

TEST(CompositionManager, EngineForgettingTheRunningCompletionLeavesTheAnswerSafe) {
  std::vector<std::string> log;
  auto sink = recordingField(log);
  // An engine that keeps its completions until it answers them in place, and forgets them all
  // when the composition ends.
  auto engine = std::make_shared<test::FakeEngine>();
  // This engine is built without a log, so only the field writes there and the test judges by the
  // manager's state instead.
  engine->answerLate();
  engine->forgetsOnReset = true;
  auto manager = CompositionManager::create(sink, engine);
  manager->dateCandidates = false;
  // The host ends the composition from a hook while the answer is merged: the engine drops the
  // completion that is running, and with it what the completion captured.
  manager->sources.loanwords = [&manager](std::string_view) {
    manager->abandon();
    return std::vector<std::string>{};
  };
  manager->insert("かんじ");
  ASSERT_EQ(engine->pending.size(), 1u);
  engine->pending.front().completion({ConversionCandidate("漢字", 3, 0)});
  EXPECT_TRUE(engine->pending.empty());
  EXPECT_EQ(manager->reading(), "");
  EXPECT_TRUE(manager->candidates().empty());
}

TEST(CompositionManager, LeftContextCutsTheMarkedTextByWholeClusters) {
  Harness harness(false);
  auto& sink = harness.sink;
  auto& manager = harness.manager;
  manager->insert("か");
  // The field's context includes the marked text. The reading か is cut from the end of 今日はか,
  // leaving 今日は as what stands to the left of the composition.
  sink->context = "今日はか";
  EXPECT_EQ(manager->leftContext(), "今日は");
  // か followed by a combining dakuten is が, which does not end with か.
  sink->context = "今日はか\u3099";
  EXPECT_EQ(manager->leftContext(), "今日はか\u3099");
  sink->context = std::nullopt;
  EXPECT_EQ(manager->leftContext(), "");
}

TEST(CompositionManager, KeyInputMayViewThePredictionsItEmpties) {
  Harness harness(true);
  auto& provider = harness.provider;
  auto& manager = harness.manager;
  provider->table["きょう"] = {ConversionCandidate("今日", 3, 0)};
  provider->predictionTable["今日"] = {"は", "も"};
  // Both entry points take the view in turn, and abandon at the end of each pass leaves an empty
  // reading for the next.
  for (const bool replaces : {false, true}) {
    manager->insert("きょう");
    manager->selectNext();
    manager->commitSelectedOrReading();
    ASSERT_FALSE(manager->predictions().empty());
    // The host hands in a view of a prediction; the key empties the predictions first.
    const std::string_view shown = manager->predictions().back();
    // The commit left the reading empty, so replaceLast has nothing to cut and ends with the same
    // reading as insert.
    if (replaces) {
      manager->replaceLast(shown);
    } else {
      manager->insert(shown);
    }
    EXPECT_EQ(manager->reading(), "も");
    manager->abandon();
  }
  // A view of the reading itself, whose end the replacement cuts first.
  manager->insert("かな");
  // Cutting one character leaves か, and the full かな goes after it, giving かかな. If the view were
  // read only after the cut, its last character would already be gone, so the text has to be
  // copied first.
  manager->replaceTail(1, manager->reading());
  EXPECT_EQ(manager->reading(), "かかな");
}

TEST(CompositionManager, QuickUndoWindowIsInclusiveAtAnyStartingMoment) {
  // At 3.3 s the moment 5 s later, less the start, comes out a hair above 5 s.
  for (const double start : {3.3, 800'000'000.0, 812'345'678.9}) {
    // Waits of 4.9 and 5.0 seconds still count as an undo and 5.1 does not. The 5.0 case needs
    // some tolerance in the comparison, because subtracting two doubles need not give back exactly
    // 5.
    for (const auto& [wait, undoes] :
         {std::pair{4.9, true}, std::pair{5.0, true}, std::pair{5.1, false}}) {
      SCOPED_TRACE(std::to_string(start) + " + " + std::to_string(wait));
      std::vector<std::string> log;
      auto sink = recordingField(log);
      auto provider = recordingEngine(log, true);
      Moment now{start};
      auto manager = CompositionManager::create(sink, provider, [&now] { return now; });
      manager->usage = UsageFeatures();
      int undos = 0;
      manager->hooks.onTypingUndo = [&] { ++undos; };
      manager->insert("かんじ");
      manager->commitAsIs();
      // The manager's clock captures now by reference, so this assignment alone lets the time
      // pass. Two deletes follow the single commit, and inside the window they have to report one
      // undo, not two.
      now = Moment{start} + wait;
      manager->deleteBackward();
      manager->deleteBackward();
      EXPECT_EQ(undos, undoes ? 1 : 0);
    }
  }
}

TEST(CompositionManager, CandidateOfAReadingThatNoLongerStartsTheClustersIsNotCommitted) {
  Harness harness(false);
  auto& log = harness.log;
  auto& provider = harness.provider;
  auto& manager = harness.manager;
  provider->table["か"] = {ConversionCandidate("蚊", 1, 0)};
  manager->insert("か");
  provider->pending.front().completion(provider->answerFor("か"));
  // Kept by value, since the next insert replaces the list it comes from.
  const ConversionCandidate mosquito = manager->candidates().at(0);
  // A combining dakuten joins か into one character, が: the list for か does not start it.
  manager->insert("\u3099");
  ASSERT_EQ(graphemeCount(manager->reading()), 1u);
  log.clear();
  // The candidate's reading count of 1 equals the cluster count of the new reading, so a check on
  // the count alone would let 蚊 through for が. The manager has to compare the text as well and
  // then leave both field and engine untouched.
  manager->commit(mosquito);
  EXPECT_EQ(manager->reading(), "か\u3099");
  EXPECT_EQ(join(log), "");
}

TEST(CompositionManager, NotRememberingKeepsTheLastCommittedWordForTheNextPhrase) {
  Harness harness(true);
  auto& provider = harness.provider;
  auto& manager = harness.manager;
  provider->table["きょう"] = {ConversionCandidate("今日", 3, 0)};
  provider->table["は"] = {ConversionCandidate("葉", 1, 0)};
  provider->table["が"] = {ConversionCandidate("蛾", 1, 0)};
  manager->insert("きょう");
  manager->selectNext();
  manager->commitSelectedOrReading();
  // While this is off, 葉 is committed as usual but must neither be linked to 今日 nor become the
  // word the next commit is linked to.
  manager->remembers = false;
  manager->insert("は");
  manager->selectNext();
  manager->commitSelectedOrReading();
  manager->remembers = true;
  manager->insert("が");
  manager->selectNext();
  manager->commitSelectedOrReading();
  // 蛾 follows 今日, the last word committed while remembering; 葉 linked nothing.
  EXPECT_EQ(manager->sources.memory.next("今日"), std::vector<std::string>{"蛾"});
  EXPECT_TRUE(manager->sources.memory.next("葉").empty());
}

TEST(CompositionManager, WithoutUsageNoCommitReadsTheFieldsContext) {
  std::vector<std::string> log;
  auto sink = recordingField(log);
  sink->context = "今日は";
  auto provider = recordingEngine(log, true);
  provider->table["かんじ"] = {ConversionCandidate("漢字", 3, 0)};
  provider->predictionTable["漢字"] = {"が"};
  auto manager = CompositionManager::create(sink, provider);
  manager->dateCandidates = false;
  // Goes through three ways of committing: a selected candidate, an inserted prediction and the
  // reading as it is. None of them may read the field's context, as there are no usage features to
  // use it.
  manager->insert("かんじ");
  manager->selectNext();
  manager->commitSelectedOrReading();
  manager->insertPrediction("が");
  manager->insert("かんじ");
  manager->commitAsIs();
  EXPECT_EQ(sink->contextReads, 0);
  // With usage the same steps read it.
  manager->usage = UsageFeatures();
  manager->insert("かんじ");
  manager->selectNext();
  manager->commitSelectedOrReading();
  // Checks only that the context was read, so the number of reads per commit is free to change.
  EXPECT_GT(sink->contextReads, 0);
}

TEST(CompositionManager, TypingFromTheEmojiHookOfAPredictionRequestLeavesTheNewReadingAlone) {
  // After a commit the emoji hook runs for the predictions; the host types on from inside it.
  // The committed word's predictions must not stand beside the new reading.
  Harness harness(true);
  auto& log = harness.log;
  auto& provider = harness.provider;
  auto& manager = harness.manager;
  provider->table["ねこ"] = {ConversionCandidate("猫", 2, 0)};
  provider->table["さ"] = {ConversionCandidate("差", 1, 0)};
  provider->predictionTable["猫"] = {"が"};
  // Gives phrase memory a follower for 猫 too, so stale predictions could come from there as well
  // as from the engine's table, and the emptiness check below covers both.
  manager->sources.memory.record("が", "が", "猫", Moment());
  bool typed = false;
  manager->sources.emojiLookup = [&](std::string_view) {
    // The hook also runs while ねこ is being converted. An empty reading marks the call made for
    // predictions after the commit, the only one that should type.
    if (!typed && manager->reading().empty()) {
      typed = true;
      manager->insert("さ");
    }
    return std::vector<std::string>{"🐈"};
  };
  manager->insert("ねこ");
  manager->selectNext();
  manager->commitSelectedOrReading();
  ASSERT_TRUE(typed);
  EXPECT_EQ(manager->reading(), "さ");
  EXPECT_TRUE(manager->predictions().empty());
  EXPECT_EQ(manager->candidatesReading(), "さ");
  // The engine must not even be asked about 猫, because the reading さ had already begun when the
  // hook returned.
  EXPECT_EQ(std::count(log.begin(), log.end(), "predictions(猫)"), 0);
}

TEST(CompositionManager, WithoutAnEngineTheManagerOffersItsOwnWords) {
  std::vector<std::string> log;
  auto sink = recordingField(log);
  // A null engine is allowed: the lists then come from the manager's own sources, here the user
  // lexicon.
  auto manager = CompositionManager::create(sink, nullptr);
  manager->dateCandidates = false;
  manager->sources.lexicon = UserLexicon(std::vector<UserLexicon::Entry>{{"ねこ", "猫"}});
  manager->insert("ねこ");
  EXPECT_EQ(manager->candidatesReading(), "ねこ");
  // Looks for the word anywhere in the list instead of comparing the whole, because the manager
  // adds other forms of the reading.
  EXPECT_NE(joinTexts(manager->candidates()).find("猫"), std::string::npos);
  manager->selectNext();
  manager->commitSelectedOrReading();
  EXPECT_TRUE(manager->reading().empty());
  // Typing, deleting and committing as is must also work with no engine to notify.
  manager->insert("abc");
  manager->deleteBackward();
  manager->commitAsIs();
  EXPECT_TRUE(manager->reading().empty());
}

} // namespace
} // namespace tessel
