// The Japanese tokenizer, called per keystroke by the word book's readings: tokens of a
// 1,000-character text (target: at most 1 ms) and of a short typed reading. Texts of 10 KB to
// 2 MB show whether the time per character stays flat (target: within 2x from the shortest to
// the longest) for ordinary text, for hostile runs of one character class and for groups that
// chain several classes. Texts of 64 KiB side by side, each against everyday prose and the prose
// against one plain MeCab parse (target: any text within 2x the prose per byte; the prose within
// 1.1x one parse). A process's first long call beside the steady calls, for prose and runs of one
// class (target: within 2x the prose per byte on the first call too), and the model's start.

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mecab.h>
#include <memory>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "TesselCore/base/Graphemes.h"
#include "TesselCore/base/Scalars.h"
#include "TesselCore/tokenizer/JapaneseTokenizer.h"

namespace {

// The first `characters` characters of the pattern repeated.
std::string repeated(std::string_view pattern, std::size_t characters) {
  const std::size_t patternCharacters = tessel::graphemeCount(pattern);
  std::string text;
  for (std::size_t count = 0; count + patternCharacters <= characters; count += patternCharacters) {
    text += pattern;
  }
  text += tessel::firstGraphemes(pattern, characters % patternCharacters);
  return text;
}

// Kanji, kana, katakana loanwords, Latin letters, digits and punctuation.
constexpr std::string_view ordinaryJapanese =
    "昨日は函館山に登って、iPhone 15で夜景を撮りました。"
    "スラックで送ったら、みんなとてもきれいだと言ってくれた。";

std::string text1000() {
  return repeated(ordinaryJapanese, 1000);
}

// The pattern repeated to about state.range(0) bytes.
void tokenizeText(benchmark::State& state, std::string_view pattern) {
  const auto bytes = static_cast<std::size_t>(state.range(0));
  const std::string text =
      repeated(pattern, bytes * tessel::graphemeCount(pattern) / pattern.size());
  std::size_t tokens = 0;
  for (auto _ : state) {
    tokens = tessel::JapaneseTokenizer::tokenize(text)->size();
  }
  state.counters["tokens"] = static_cast<double>(tokens);
  // Shown as characters per second; its inverse is the time per character.
  state.SetItemsProcessed(state.iterations() *
                          static_cast<std::int64_t>(tessel::graphemeCount(text)));
}

void BM_TokenizeText1000(benchmark::State& state) {
  const std::string text = text1000();
  std::size_t tokens = 0;
  for (auto _ : state) {
    tokens = tessel::JapaneseTokenizer::tokenize(text)->size();
  }
  state.counters["tokens"] = static_cast<double>(tokens);
}
BENCHMARK(BM_TokenizeText1000)->Unit(benchmark::kMicrosecond);

void BM_TokenizeWord(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(tessel::JapaneseTokenizer::tokenize("山梨県"));
  }
}
BENCHMARK(BM_TokenizeWord);

void BM_TokenizeOrdinary(benchmark::State& state) {
  tokenizeText(state, ordinaryJapanese);
}

void BM_TokenizeRunOfA(benchmark::State& state) {
  tokenizeText(state, "a");
}

// Runs of 49 letters, each followed by a space.
void BM_TokenizeSpacedRunsOfA(benchmark::State& state) {
  tokenizeText(state, std::string(49, 'a') + " ");
}

void BM_TokenizeRunOfNul(benchmark::State& state) {
  tokenizeText(state, std::string_view("\0", 1));
}

void BM_TokenizeRunOfKatakana(benchmark::State& state) {
  tokenizeText(state, "ア");
}

void BM_TokenizeRunOfHiragana(benchmark::State& state) {
  tokenizeText(state, "あ");
}

// Groups of several classes that MeCab chains a character at a time: 一 and 〇 share
// KANJINUMERIC, 〇 and ！ SYMBOL; kanji numerals run on into kanji.
void BM_TokenizeChainOfNumeralsAndSymbols(benchmark::State& state) {
  tokenizeText(state, "一〇！〇");
}

void BM_TokenizeChainOfNumeralsAndKanji(benchmark::State& state) {
  tokenizeText(state, "一京");
}

// Letters, digits and symbols in turn share no class: each character is a group of its own.
void BM_TokenizeAlternatingClasses(benchmark::State& state) {
  tokenizeText(state, "a1!");
}

void sizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Arg(2'000'000)->Unit(
      benchmark::kMillisecond);
}
BENCHMARK(BM_TokenizeOrdinary)->Apply(sizes);
BENCHMARK(BM_TokenizeRunOfA)->Apply(sizes);
BENCHMARK(BM_TokenizeSpacedRunsOfA)->Apply(sizes);
BENCHMARK(BM_TokenizeRunOfNul)->Apply(sizes);
BENCHMARK(BM_TokenizeRunOfKatakana)->Apply(sizes);
BENCHMARK(BM_TokenizeRunOfHiragana)->Apply(sizes);
BENCHMARK(BM_TokenizeChainOfNumeralsAndSymbols)->Apply(sizes);
BENCHMARK(BM_TokenizeChainOfNumeralsAndKanji)->Apply(sizes);
BENCHMARK(BM_TokenizeAlternatingClasses)->Apply(sizes);

// Texts of 64 KiB compared per byte in one run.
constexpr std::size_t sideBySideBytes = std::size_t{64} * 1024;

// Six sentences of everyday Japanese, as a message or a diary has them.
constexpr std::string_view everydayProse =
    "今日は朝から雨が降っていたので、駅まで傘をさして歩きました。"
    "電車の中で友達からメッセージが届いて、週末に映画を見に行くことになった。"
    "昼ご飯はコンビニのおにぎりとお茶で済ませた。"
    "午後の会議では来月の予定について話し合いました。"
    "帰りにスーパーで野菜と牛乳を買って、夕飯はカレーを作った。"
    "明日は早く起きなければならないので、もう寝ようと思う。";

// Characters drawn from `alphabet` (one string per character) until the text holds `bytes`,
// the same for every run.
std::string drawn(const std::vector<std::string>& alphabet, std::size_t bytes) {
  std::uint32_t state = 0x9E3779B9;
  std::string text;
  while (text.size() < bytes) {
    state = state * 1664525 + 1013904223;
    text += alphabet[(state >> 8) % alphabet.size()];
  }
  return text;
}

std::vector<std::string> scalarsIn(std::u32string_view scalars) {
  std::vector<std::string> out;
  for (const char32_t scalar : scalars) {
    out.push_back(tessel::fromScalar(scalar));
  }
  return out;
}

std::vector<std::string> range(char32_t first, char32_t last) {
  std::u32string scalars;
  for (char32_t c = first; c <= last; ++c) {
    scalars += c;
  }
  return scalarsIn(scalars);
}

void tokenizeSideBySide(benchmark::State& state, const std::string& text) {
  tessel::JapaneseTokenizer::tokenize(text); // the steady call: the thread's lattice grown
  std::size_t tokens = 0;
  for (auto _ : state) {
    tokens = tessel::JapaneseTokenizer::tokenize(text)->size();
  }
  state.counters["tokens"] = static_cast<double>(tokens);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

std::string sideBySideProse() {
  return repeated(everydayProse,
                  sideBySideBytes * tessel::graphemeCount(everydayProse) / everydayProse.size());
}

void BM_SideBySideProse(benchmark::State& state) {
  tokenizeSideBySide(state, sideBySideProse());
}

void BM_SideBySideRunOfA(benchmark::State& state) {
  tokenizeSideBySide(state, std::string(sideBySideBytes, 'a'));
}

std::vector<std::string> asciiLetters() {
  std::vector<std::string> letters = range(U'a', U'z');
  const std::vector<std::string> upper = range(U'A', U'Z');
  letters.insert(letters.end(), upper.begin(), upper.end());
  return letters;
}

void BM_SideBySideRandomLetters(benchmark::State& state) {
  tokenizeSideBySide(state, drawn(asciiLetters(), sideBySideBytes));
}

// Groups of 129 random letters, each followed by a space.
void BM_SideBySideLetterGroups(benchmark::State& state) {
  constexpr std::size_t groupLetters = 129;
  const std::string letters = drawn(asciiLetters(), sideBySideBytes);
  std::string text;
  for (std::size_t i = 0; text.size() < sideBySideBytes; i += groupLetters) {
    text.append(letters, i % (letters.size() - groupLetters), groupLetters).append(" ");
  }
  tokenizeSideBySide(state, text);
}

void BM_SideBySideKatakana(benchmark::State& state) {
  tokenizeSideBySide(state, drawn(range(U'ァ', U'ヶ'), sideBySideBytes));
}

// ASCII symbols and the CJK ones.
void BM_SideBySideSymbols(benchmark::State& state) {
  std::vector<std::string> symbols = scalarsIn(U"!\"#$%&'()*+,-./:;<=>?@[]^_`{|}~");
  const std::vector<std::string> cjk = range(U'、', U'〗');
  symbols.insert(symbols.end(), cjk.begin(), cjk.end());
  tokenizeSideBySide(state, drawn(symbols, sideBySideBytes));
}

void BM_SideBySideDigits(benchmark::State& state) {
  tokenizeSideBySide(state, drawn(range(U'0', U'9'), sideBySideBytes));
}

// One plain MeCab parse of the prose, each word's surface and features copied out: the floor.
void BM_SideBySideProseOnePlainParse(benchmark::State& state) {
  const std::string text = sideBySideProse();
  const std::unique_ptr<MeCab::Model> model(MeCab::createModel("-r /etc/mecabrc"));
  const std::unique_ptr<MeCab::Tagger> tagger(model->createTagger());
  const std::unique_ptr<MeCab::Lattice> lattice(model->createLattice());
  struct Word {
    std::string surface;
    std::string features;
  };
  std::vector<Word> words;
  for (auto _ : state) {
    lattice->set_sentence(text.c_str(), text.size());
    tagger->parse(lattice.get());
    words.clear();
    for (const MeCab::Node* node = lattice->bos_node()->next;
         node != nullptr && node->stat != MECAB_EOS_NODE; node = node->next) {
      words.push_back({std::string(node->surface, node->length), node->feature});
    }
    benchmark::DoNotOptimize(words.data());
  }
  state.counters["tokens"] = static_cast<double>(words.size());
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

std::string proseOf(std::size_t bytes) {
  return repeated(everydayProse,
                  bytes * tessel::graphemeCount(everydayProse) / everydayProse.size());
}

std::string runOfA(std::size_t bytes) {
  return std::string(bytes, 'a');
}

std::string randomKatakana(std::size_t bytes) {
  return drawn(range(U'ァ', U'ヶ'), bytes);
}

// The texts of the first-call rows, by the name a child process is given.
constexpr struct {
  std::string_view name;
  std::string (*textOf)(std::size_t);
} firstCallTexts[] = {{"prose", proseOf}, {"a", runOfA}, {"katakana", randomKatakana}};

// A process's first long call, as a user's first long text finds it: a process of its own, which
// starts the model with a short text and then tokenizes the long one once. The process is this
// program run again with this variable set to "<text name> <bytes>"; it writes the long call's
// wall time in nanoseconds and leaves before the benchmarks start. "start 0" times the short call
// instead: the model's start, which every process pays once.
constexpr const char* firstCallVariable = "TESSEL_BENCH_FIRST_CALL";

[[maybe_unused]] const bool firstCallChild = [] {
  const char* const job = std::getenv(firstCallVariable);
  if (job == nullptr) {
    return false;
  }
  std::istringstream words(job);
  std::string name;
  std::size_t bytes = 0;
  words >> name >> bytes;
  std::string text;
  for (const auto& kind : firstCallTexts) {
    text = kind.name == name ? kind.textOf(bytes) : text;
  }
  const auto timed = [](std::string_view what) {
    const auto start = std::chrono::steady_clock::now();
    const auto tokens = tessel::JapaneseTokenizer::tokenize(what);
    const auto end = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(tokens);
    return std::chrono::duration_cast<std::chrono::nanoseconds>(end - start).count();
  };
  const auto startNanoseconds = timed("こんにちは");
  std::printf("%lld\n", static_cast<long long>(name == "start" ? startNanoseconds : timed(text)));
  std::fflush(stdout);
  std::_Exit(0);
}();

// Runs this program as a first-call child for the job; its time in seconds, absent where it failed.
std::optional<double> firstCallInChild(const std::string& job) {
  std::array<int, 2> pipe{};
  if (::pipe(pipe.data()) != 0) {
    return std::nullopt;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe[0]);
  std::vector<std::string> environment;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    environment.emplace_back(*variable);
  }
  environment.push_back(std::string(firstCallVariable) + "=" + job);
  std::vector<char*> environmentPointers;
  for (std::string& variable : environment) {
    environmentPointers.push_back(variable.data());
  }
  environmentPointers.push_back(nullptr);
  std::string program = "/proc/self/exe";
  std::array<char*, 2> arguments = {program.data(), nullptr};
  pid_t child = 0;
  const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, arguments.data(),
                                  environmentPointers.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe[1]);
  std::string output;
  std::array<char, 64> buffer{};
  for (ssize_t got = 0;
       spawned == 0 && (got = ::read(pipe[0], buffer.data(), buffer.size())) > 0;) {
    output.append(buffer.data(), static_cast<std::size_t>(got));
  }
  ::close(pipe[0]);
  int status = 0;
  if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0 || output.empty()) {
    return std::nullopt;
  }
  return std::stod(output) * 1e-9;
}

void BM_ModelStart(benchmark::State& state) {
  for (auto _ : state) {
    const std::optional<double> seconds = firstCallInChild("start 0");
    if (!seconds) {
      state.SkipWithError("the child process failed");
      return;
    }
    state.SetIterationTime(*seconds);
  }
}

void BM_FirstCall(benchmark::State& state, std::string_view name) {
  const auto bytes = static_cast<std::size_t>(state.range(0));
  const std::string job = std::string(name) + " " + std::to_string(bytes);
  for (auto _ : state) {
    const std::optional<double> seconds = firstCallInChild(job);
    if (!seconds) {
      state.SkipWithError("the child process failed");
      return;
    }
    state.SetIterationTime(*seconds);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}

void BM_SteadyCall(benchmark::State& state, std::string (*textOf)(std::size_t)) {
  tokenizeSideBySide(state, textOf(static_cast<std::size_t>(state.range(0))));
}

void firstCallSizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(1'000)->Arg(100'000)->Arg(200'000)->Arg(1'048'576)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_SideBySideProse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SideBySideProseOnePlainParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SideBySideRunOfA)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SideBySideRandomLetters)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SideBySideLetterGroups)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SideBySideKatakana)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SideBySideSymbols)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SideBySideDigits)->Unit(benchmark::kMillisecond);

// The first calls run in processes of their own: their time is the call's wall time there.
BENCHMARK(BM_ModelStart)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstCall, Prose, "prose")->Apply(firstCallSizes)->UseManualTime();
BENCHMARK_CAPTURE(BM_SteadyCall, Prose, proseOf)->Apply(firstCallSizes);
BENCHMARK_CAPTURE(BM_FirstCall, RunOfA, "a")->Apply(firstCallSizes)->UseManualTime();
BENCHMARK_CAPTURE(BM_SteadyCall, RunOfA, runOfA)->Apply(firstCallSizes);
BENCHMARK_CAPTURE(BM_FirstCall, Katakana, "katakana")->Apply(firstCallSizes)->UseManualTime();
BENCHMARK_CAPTURE(BM_SteadyCall, Katakana, randomKatakana)->Apply(firstCallSizes);

} // namespace
