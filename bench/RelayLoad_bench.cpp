// The relay app under a long run of texts, end to end on a private desktop (Xvfb, session bus,
// AT-SPI): the app's binary, the fields window, and one phone (a Qt TLS socket) that sends each
// text once the one before it is acknowledged. It prints
// - the time from a text's sending to its acknowledgement, and the app's CPU time per text,
//   into an empty document and into a long one: the multi-line editor holding
//   --long-chars characters in short lines, and the line edit holding --line-chars on one line
//   (Qt's line edit takes at most 32,767 UTF-16 units);
// - the app's resident memory after every --sample texts of a run of --texts texts into the
//   editor.
// A text not acknowledged within 5 s is counted as such; where every text was acknowledged, a
// field that does not hold every text once and in order is an error. --app <path> measures
// another build of the app, --window gtk the GTK 3 fields window (an entry and a text view), which
// answers over a direct connection rather than through the accessibility bus's daemon.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSslSocket>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Quillon/platform/linux/AtspiStatus.h"
#include "Quillon/testing/DesktopSession.h"
#include "Quillon/testing/FieldsWindow.h"
#include "Quillon/testing/TlsClients.h"
#include "TesselCore/base/AtomicFile.h"

namespace {

using namespace quillon;

constexpr int startTimeoutMs = 60'000;
constexpr int ackTimeoutMs = 30'000;
// A text not acknowledged by then counts as not acknowledged: a phone waits 2 s.
constexpr qint64 unacknowledgedAfterMs = 5'000;
// A run ends after this many texts in a row went unacknowledged.
constexpr int givingUpAfter = 5;
// Texts timed per document, after a few untimed ones.
constexpr int timedTexts = 200;
constexpr int warmUpTexts = 20;
// What a phone sends: a short line of mixed script.
constexpr std::string_view sampleText = "日本語のテキスト ASCII 123\n";
// A line of the long document, and the one-line filler of the line edit.
constexpr std::string_view documentLine = "The quick brown fox jumps over the lazy dog 0123\n";
constexpr std::string_view lineFiller = "abcdefghij";

struct Options {
  QString app = QStringLiteral(QUILLON_APP);
  QString window = QStringLiteral(QUILLON_FIELDS_WINDOW);
  // Another editor to type into instead of a fields window (mousepad, gedit): it takes no
  // commands, so only the memory is measured, into the document it opens with.
  QString editor;
  int texts = 5000;
  int sample = 1000;
  int longChars = 180'000;
  int lineChars = 25'000;
};

[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "\n*** FAILED: %s\n", why.c_str());
  std::exit(1);
}

Options parse(const QStringList& arguments) {
  Options options;
  for (qsizetype index = 1; index + 1 < arguments.size(); index += 2) {
    const QString& name = arguments[index];
    const QString& value = arguments[index + 1];
    if (name == QLatin1String("--app")) {
      options.app = value;
    } else if (name == QLatin1String("--editor")) {
      options.editor = value;
    } else if (name == QLatin1String("--window")) {
      options.window = value == QLatin1String("gtk") ? QStringLiteral(QUILLON_GTK_FIELDS_WINDOW)
                                                     : QStringLiteral(QUILLON_FIELDS_WINDOW);
    } else if (name == QLatin1String("--texts")) {
      options.texts = value.toInt();
    } else if (name == QLatin1String("--sample")) {
      options.sample = std::max(1, value.toInt());
    } else if (name == QLatin1String("--long-chars")) {
      options.longChars = value.toInt();
    } else if (name == QLatin1String("--line-chars")) {
      options.lineChars = value.toInt();
    } else {
      fail("unknown option " + name.toStdString());
    }
  }
  return options;
}

// `count` characters of `unit` repeated.
std::string filled(std::string_view unit, int count) {
  std::string text;
  while (static_cast<int>(text.size()) < count) {
    text += unit;
  }
  text.resize(static_cast<std::size_t>(count));
  return text;
}

// The app's resident memory and CPU time so far, from /proc.
struct Usage {
  double residentMb = 0;
  double cpuSeconds = 0;
};

Usage usageOf(int process) {
  Usage usage;
  QFile status(QStringLiteral("/proc/%1/status").arg(process));
  if (status.open(QIODevice::ReadOnly)) {
    for (const QByteArray& line : status.readAll().split('\n')) {
      if (line.startsWith("VmRSS:")) {
        usage.residentMb = line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
      }
    }
  }
  QFile stat(QStringLiteral("/proc/%1/stat").arg(process));
  if (stat.open(QIODevice::ReadOnly)) {
    const QByteArray line = stat.readAll();
    // The fields after the command's closing parenthesis: utime and stime are the 12th and 13th.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    const double ticks = fields.value(11).toDouble() + fields.value(12).toDouble();
    usage.cpuSeconds = ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
  }
  return usage;
}

// One phone, one text in flight.
class Phone {
public:
  Phone(std::uint16_t port, const tessel::Bytes& key) : socket_(fake::connectPskSocket(port, key)) {
    if (!fake::waitFor([&] { return socket_->isEncrypted(); }, startTimeoutMs)) {
      fail("the phone's handshake failed");
    }
  }

  // Sends a hello; whether the answer says a field is ready.
  bool hello() {
    socket_->write("{\"k\":\"hello\",\"v\":1}\n");
    while (const auto line = nextLine(ackTimeoutMs)) {
      if (line->find("\"state\"") != std::string::npos) {
        return *line == R"({"k":"state","ready":true})";
      }
    }
    fail("no answer to a hello");
  }

  // Sends a text and waits for its acknowledgement: the milliseconds it took, or absent when
  // none came in time (a text the app could not tell the fate of is not acknowledged).
  std::optional<double> sendText(int id, std::string_view text) {
    QElapsedTimer timer;
    timer.start();
    socket_->write(QByteArray::fromStdString(
        nlohmann::json{{"k", "text"}, {"id", id}, {"text", text}}.dump() + "\n"));
    const std::string ack = nlohmann::json{{"id", id}, {"k", "ack"}}.dump();
    while (const auto line = nextLine(static_cast<int>(unacknowledgedAfterMs - timer.elapsed()))) {
      if (*line == ack) {
        return static_cast<double>(timer.nsecsElapsed()) / 1e6;
      }
    }
    return std::nullopt;
  }

private:
  std::optional<std::string> nextLine(int timeoutMs) {
    if (!fake::waitFor(
            [&] {
              pending_ += socket_->readAll();
              return pending_.contains('\n');
            },
            std::max(timeoutMs, 0))) {
      return std::nullopt;
    }
    const qsizetype end = pending_.indexOf('\n');
    std::string line = pending_.left(end).toStdString();
    pending_.remove(0, end + 1);
    return line;
  }

  std::unique_ptr<QSslSocket> socket_;
  QByteArray pending_;
};

class Bench {
public:
  explicit Bench(Options options) : options_(std::move(options)) {}

  void run() {
    start();
    if (!options_.editor.isEmpty()) {
      measureMemory();
      return;
    }
    std::printf("%-34s %10s %10s %14s\n", "document", "ack p50", "ack p90", "app CPU/text");
    timeDocument("area", "empty editor", "");
    timeDocument("area", "editor, " + std::to_string(options_.longChars) + " chars in short lines",
                 filled(documentLine, options_.longChars));
    timeDocument("line", "line edit, empty", "");
    timeDocument("line", "line edit, " + std::to_string(options_.lineChars) + " chars, one line",
                 filled(lineFiller, options_.lineChars));
    measureMemory();
  }

private:
  void start() {
    harness::DesktopSession& desktop = harness::DesktopSession::shared();
    if (!desktop.available()) {
      fail("no private desktop: " + desktop.whyNot());
    }
    AtspiStatus status;
    status.requestTrust();
    key_ = tessel::Bytes(32, 0x5A);
    if (!tessel::writeFileAtomically(
            std::filesystem::path(home_.path().toStdString()) / "data" / "Quillon" / "relay.key",
            std::string_view(reinterpret_cast<const char*>(key_.data()), key_.size()))) {
      fail("could not write the relay key");
    }
    if (options_.editor.isEmpty()) {
      window_ = std::make_unique<harness::FieldsWindow>(desktop.launch(options_.window));
      if (!window_->waitUntilReady()) {
        fail("the fields window did not become ready");
      }
    } else {
      editor_ = desktop.launch(options_.editor);
      // Xvfb has no window manager to give the editor's window the focus.
      const int focused =
          QProcess::execute(QStringLiteral("xdotool"),
                            {QStringLiteral("search"), QStringLiteral("--sync"),
                             QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                             QString::number(editor_->processId()), QStringLiteral("windowfocus")});
      if (focused != 0) {
        fail("xdotool could not focus the editor's window");
      }
    }
    qputenv("XDG_DATA_HOME", (home_.path() + "/data").toUtf8());
    qputenv("XDG_CONFIG_HOME", (home_.path() + "/config").toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app_ = desktop.launch(options_.app);
    QObject::connect(app_.get(), &QProcess::readyReadStandardError,
                     [this] { appErrors_ += app_->readAllStandardError(); });
    const QRegularExpression listening(QStringLiteral("relay listening on port (\\d+)"));
    if (!fake::waitFor([&] { return listening.match(QString::fromUtf8(appErrors_)).hasMatch(); },
                       startTimeoutMs)) {
      fail("the app did not start: " + appErrors_.toStdString());
    }
    const auto port = static_cast<std::uint16_t>(
        listening.match(QString::fromUtf8(appErrors_)).captured(1).toUInt());
    if (!desktop.userActs()) {
      fail("the desktop takes no user input");
    }
    phone_ = std::make_unique<Phone>(port, key_);
    if (!fake::waitFor([&] { return phone_->hello(); })) {
      fail("the focused field never became ready");
    }
  }

  void prepare(const std::string& field, const std::string& text) {
    if (window_->command("set " + field + " " + nlohmann::json(text).dump()) != "set " + field ||
        window_->command("focus " + field) != "focused " + field ||
        window_->command("caret " + field + " " + std::to_string(utf16Length(text))) !=
            "caret " + field) {
      fail("could not prepare the " + field);
    }
    // The app sees the focus move on the event loop: it is ready once a hello says so.
    if (!fake::waitFor([&] { return phone_->hello(); })) {
      fail("the " + field + " never became ready");
    }
  }

  static std::size_t utf16Length(const std::string& text) {
    return static_cast<std::size_t>(QString::fromStdString(text).size());
  }

  std::string field(const std::string& name) {
    const nlohmann::json fields = window_->dump();
    return fields.contains(name) ? fields[name].get<std::string>() : std::string();
  }

  void timeDocument(const std::string& fieldName, const std::string& what,
                    const std::string& document) {
    prepare(fieldName, document);
    std::string expected = document;
    const std::string text = fieldName == "line"
                                 ? std::string(sampleText.substr(0, sampleText.size() - 1))
                                 : std::string(sampleText);
    int missed = 0;
    int missedInARow = 0;
    const auto send = [&](std::vector<double>* times) {
      const auto took = phone_->sendText(++id_, text);
      expected += text;
      missedInARow = took ? 0 : missedInARow + 1;
      if (!took) {
        ++missed;
      } else if (times != nullptr) {
        times->push_back(*took);
      }
      return missedInARow < givingUpAfter;
    };
    for (int index = 0; index < warmUpTexts && send(nullptr); ++index) {
    }
    std::vector<double> acks;
    const Usage before = usageOf(static_cast<int>(app_->processId()));
    for (int index = 0; index < timedTexts && send(&acks); ++index) {
    }
    const Usage after = usageOf(static_cast<int>(app_->processId()));
    if (missed == 0 && field(fieldName) != expected) {
      fail("the " + fieldName + " does not hold every text once, in order");
    }
    std::sort(acks.begin(), acks.end());
    const auto percentile = [&](std::size_t percent) {
      return acks.empty() ? 0.0 : acks[acks.size() * percent / 100];
    };
    std::printf("%-34s %7.1f ms %7.1f ms %11.2f ms", what.c_str(), percentile(50), percentile(90),
                (after.cpuSeconds - before.cpuSeconds) * 1000.0 / timedTexts);
    if (missed > 0) {
      std::printf("   %d not acknowledged%s", missed,
                  missedInARow >= givingUpAfter ? ", given up" : "");
      std::fprintf(stderr, "the app's log ends:\n%s\n", appErrors_.right(600).constData());
    }
    std::printf("\n");
    std::fflush(stdout);
  }

  void measureMemory() {
    if (options_.editor.isEmpty()) {
      prepare("area", "");
    }
    std::printf("\nover %d texts into the %s: the app's resident memory, and the median\n"
                "acknowledgement of the texts since the line before\n",
                options_.texts,
                options_.editor.isEmpty() ? "fields window's editor" : qPrintable(options_.editor));
    std::printf("%8s %10s %10s\n", "texts", "RSS", "ack p50");
    std::printf("%8d %7.1f MB\n", 0, usageOf(static_cast<int>(app_->processId())).residentMb);
    std::string expected;
    std::vector<double> acks;
    int missed = 0;
    int missedInARow = 0;
    for (int sent = 1; sent <= options_.texts && missedInARow < givingUpAfter; ++sent) {
      const auto took = phone_->sendText(++id_, sampleText);
      missed += took ? 0 : 1;
      missedInARow = took ? 0 : missedInARow + 1;
      if (took) {
        acks.push_back(*took);
      }
      expected += sampleText;
      if (sent % options_.sample == 0) {
        std::sort(acks.begin(), acks.end());
        std::printf("%8d %7.1f MB %7.1f ms\n", sent,
                    usageOf(static_cast<int>(app_->processId())).residentMb,
                    acks.empty() ? 0.0 : acks[acks.size() / 2]);
        std::fflush(stdout);
        acks.clear();
      }
    }
    if (missed > 0) {
      std::printf("%d not acknowledged%s\n", missed,
                  missedInARow >= givingUpAfter ? ", given up" : "");
    } else if (options_.editor.isEmpty() && field("area") != expected) {
      fail("the editor does not hold every text once, in order");
    }
  }

  Options options_;
  QTemporaryDir home_;
  tessel::Bytes key_;
  std::unique_ptr<harness::FieldsWindow> window_;
  std::unique_ptr<QProcess> editor_;
  std::unique_ptr<QProcess> app_;
  QByteArray appErrors_;
  std::unique_ptr<Phone> phone_;
  int id_ = 0;
};

} // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  Bench bench(parse(QCoreApplication::arguments()));
  bench.run();
  return 0;
}
