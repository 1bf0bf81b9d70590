// Insertion into a Qt line edit on a private desktop, through both routes the app has: one
// AT-SPI EditableText call, and XTest typing. For texts of 100, 1,000 and 5,000 characters of
// mixed kana, kanji and ASCII, 1,000 characters of 200 different kanji, and (typed only) a
// phone's long text of 300 characters of 150 different kanji, also into a window that stalls
// half the time, it times the insertion (until the AT-SPI call returns, or until the last key is
// pressed) and the time until the window holds the whole text, and prints the median of a few runs.
// Any text that does not arrive exactly is an error.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Quillon/platform/linux/AtspiAccessibility.h"
#include "Quillon/platform/linux/AtspiKeyEcho.h"
#include "Quillon/platform/linux/AtspiStatus.h"
#include "Quillon/platform/linux/AtspiTextInsertion.h"
#include "Quillon/platform/linux/XTestKeyboard.h"
#include "Quillon/testing/DesktopSession.h"
#include "Quillon/testing/TlsClients.h"
#include "TesselCore/base/Graphemes.h"
#include "TesselCore/base/Scalars.h"

namespace {

using namespace quillon;

constexpr int runsPerCase = 3;
constexpr int arrivalTimeoutMs = 120'000;
constexpr std::size_t lengths[] = {100, 1000, 5000};
// The varied text: this many characters, cycling through as many different kanji.
constexpr std::size_t variedLength = 1000;
constexpr char32_t variedKanji = 200;
constexpr char32_t firstKanji = 0x4E00;
// The phone's long text: this many characters of half as many different kanji, each twice,
// first in order, then in a stride that mixes them; typed also while the window stalls for
// `stallMs` in every `stallPeriodMs`.
constexpr std::size_t phoneLength = 300;
constexpr std::size_t phoneDistinct = 150;
constexpr std::size_t phoneStride = 7;
constexpr int stallMs = 150;
constexpr int stallPeriodMs = 300;

[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "\n*** FAILED: %s\n", why.c_str());
  std::exit(1);
}

// `count` user-perceived characters of the repeated sample.
std::string sampleText(std::size_t count) {
  std::string text;
  while (tessel::graphemeCount(text) < count) {
    text += "日本語のテキストとASCII ";
  }
  return std::string(tessel::firstGraphemes(text, count));
}

// `variedLength` characters cycling through `variedKanji` different kanji.
std::string variedText() {
  std::string text;
  for (std::size_t index = 0; index < variedLength; ++index) {
    text += tessel::fromScalar(firstKanji + static_cast<char32_t>(index % variedKanji));
  }
  return text;
}

std::string phoneText() {
  std::string text;
  for (std::size_t index = 0; index < phoneLength; ++index) {
    const std::size_t kanji = index < phoneDistinct ? index : index * phoneStride % phoneDistinct;
    text += tessel::fromScalar(firstKanji + static_cast<char32_t>(kanji));
  }
  return text;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The fields window as a child process, driven over its stdin; the event loop keeps running
// while it waits, so that AT-SPI's events reach this process meanwhile.
class Window {
public:
  explicit Window(const harness::DesktopSession& desktop)
      : process_(desktop.launch(QStringLiteral(QUILLON_FIELDS_WINDOW))) {
    if (nextLine() != "ready") {
      fail("the fields window did not become ready");
    }
  }
  ~Window() {
    process_->write("quit\n");
    process_->waitForFinished(5000);
  }

  int processId() const { return static_cast<int>(process_->processId()); }

  std::string command(const std::string& line) {
    process_->write(QByteArray::fromStdString(line + "\n"));
    return nextLine();
  }

  std::string line() {
    return QJsonDocument::fromJson(QByteArray::fromStdString(command("dump")))
        .object()
        .value(QStringLiteral("line"))
        .toString()
        .toStdString();
  }

private:
  std::string nextLine() {
    if (!fake::waitFor([this] { return process_->canReadLine(); }, arrivalTimeoutMs)) {
      fail("no answer from the fields window");
    }
    return process_->readLine().trimmed().toStdString();
  }

  std::unique_ptr<QProcess> process_;
};

struct Figures {
  double insertedMs = 0;
  double arrivedMs = 0;
};

// Empties the line edit, inserts `text` with `insert`, and polls the window until the line
// holds exactly the text; medians over the runs.
Figures measure(Window& window, const std::string& text,
                const std::function<void(const std::string&)>& insert) {
  std::vector<double> insertions;
  std::vector<double> arrivals;
  for (int run = 0; run < runsPerCase; ++run) {
    if (window.command("set line \"\"") != "set line") {
      fail("could not clear the line edit");
    }
    QElapsedTimer timer;
    timer.start();
    insert(text);
    insertions.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    std::string line;
    while ((line = window.line()) != text && timer.elapsed() < arrivalTimeoutMs) {
    }
    arrivals.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    if (line != text) {
      fail("text mismatch: expected " + nlohmann::json(text).dump() + ", the line edit holds " +
           nlohmann::json(line).dump());
    }
  }
  return {median(insertions), median(arrivals)};
}

void print(const char* route, const std::string& what, const Figures& figures) {
  std::printf("%-8s %-28s inserted %9.1f ms   all there %9.1f ms\n", route, what.c_str(),
              figures.insertedMs, figures.arrivedMs);
  std::fflush(stdout);
}

// The texts measured, with their names.
std::vector<std::pair<std::string, std::string>> cases() {
  std::vector<std::pair<std::string, std::string>> texts;
  for (const std::size_t length : lengths) {
    texts.emplace_back(std::to_string(length) + " chars", sampleText(length));
  }
  texts.emplace_back(std::to_string(variedLength) + " chars, " + std::to_string(variedKanji) +
                         " different",
                     variedText());
  return texts;
}

} // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  harness::DesktopSession& desktop = harness::DesktopSession::shared();
  if (!desktop.available()) {
    fail("no private desktop: " + desktop.whyNot());
  }
  AtspiStatus status;
  status.requestTrust();
  // Listening before the window starts, so that its toolkit knows from the start who listens.
  AtspiAccessibility accessibility;
  if (!accessibility.connected()) {
    fail("the accessibility bus did not answer");
  }
  std::printf("median of %d runs each\n", runsPerCase);

  {
    Window window(desktop);
    const int process = window.processId();
    const bool focused =
        fake::waitFor([&] { return accessibility.frontmostProcess() == process; }) &&
        window.command("focus line") == "focused line" && fake::waitFor([&] {
          const auto element = accessibility.focusedElement();
          return element && element->role == "AXTextField";
        });
    if (!focused) {
      fail("AT-SPI does not see the line edit focused");
    }
    AtspiTextInsertion insertion(accessibility);
    for (const auto& [what, text] : cases()) {
      print("AT-SPI", what, measure(window, text, [&](const std::string& inserted) {
              std::optional<Inserter::AccessibilityOutcome> outcome;
              insertion.insertViaAccessibility(inserted,
                                               [&outcome](auto answer) { outcome = answer; });
              if (!fake::waitFor([&] { return outcome.has_value(); }, arrivalTimeoutMs) ||
                  outcome != Inserter::AccessibilityOutcome::inserted) {
                fail("the AT-SPI insertion was refused");
              }
            }));
    }
  }

  {
    Window window(desktop);
    if (window.command("focus line") != "focused line") {
      fail("could not focus the line edit");
    }
    // As the app does: the line edit's reports of its insertions free the keycodes.
    XTestKeyboard keyboard(desktop.display(), std::make_shared<AtspiKeyEcho>(accessibility));
    if (!keyboard.isConnected()) {
      fail("no XTest on the display");
    }
    // Typing runs on the event loop: each text is timed until its last key is pressed.
    const auto type = [&](const std::string& text) {
      std::optional<bool> typed;
      keyboard.typeText(text, [&typed](bool asTyped) { typed = asTyped; });
      if (!fake::waitFor([&] { return typed.has_value(); }, arrivalTimeoutMs)) {
        fail("the typing did not end");
      }
      if (!*typed) {
        fail("the display did not take the keys");
      }
    };
    // A toolkit that has just started takes longer over its first keymap reloads: warm it up.
    measure(window, "warm-up ウォームアップ", type);
    for (const auto& [what, text] : cases()) {
      print("XTest", what, measure(window, text, type));
    }
    const std::string phone = phoneText();
    const std::string what =
        std::to_string(phoneLength) + " chars, " + std::to_string(phoneDistinct) + " different";
    print("XTest", what, measure(window, phone, type));
    window.command("lag " + std::to_string(stallMs) + " " + std::to_string(stallPeriodMs));
    print("XTest", what + ", lagging", measure(window, phone, type));
    window.command("lag 0 0");
  }
  return 0;
}
