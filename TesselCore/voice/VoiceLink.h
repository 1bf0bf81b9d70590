#pragma once
// The voice hand-off between the keyboard and its host app: the shared file and notification
// names, the URL that opens the host app for dictation, the request and reply records, a small
// box that reads and writes them in a directory, the windows within which a signal counts as
// fresh, the choice of recognition locale, the display level of a microphone amplitude, and
// the rule that puts a space between two pieces of English dictation.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "TesselCore/base/AtomicFile.h"
#include "TesselCore/base/InputMode.h"
#include "TesselCore/base/Json.h"
#include "TesselCore/base/JsonFields.h"
#include "TesselCore/voice/VoiceLanguage.h"

namespace tessel::VoiceLink {

inline constexpr std::string_view startNotification = "com.lumbrett.tessel.voice.start";
inline constexpr std::string_view stopNotification = "com.lumbrett.tessel.voice.stop";
inline constexpr std::string_view cancelNotification = "com.lumbrett.tessel.voice.cancel";
inline constexpr std::string_view readyNotification = "com.lumbrett.tessel.voice.ready";
inline constexpr std::string_view updateNotification = "com.lumbrett.tessel.voice.update";
inline constexpr std::string_view doneNotification = "com.lumbrett.tessel.voice.done";
// A key of the app group's preference suite.
inline constexpr std::string_view requestedAtKey = "tessel.voice.requestedAt";
// Files directly inside the app-group container.
inline constexpr std::string_view requestFile = "voice-request.json";
inline constexpr std::string_view replyFile = "voice-reply.json";
inline constexpr std::string_view aliveFile = "voice-alive.json";
inline constexpr std::string_view localesFile = "voice-locales.json";
// Recognition locales.
inline constexpr std::string_view japanese = "ja-JP";
inline constexpr std::string_view english = "en-US";
// Opens the host app for dictation.
inline constexpr std::string_view openURL = "tessel://voice";

// Time windows, in seconds.
inline constexpr double ackTimeout = 2;
inline constexpr double aliveWindow = 4;
inline constexpr double autoStartWindow = 90;
inline constexpr double idleTimeout = 300;
// How far in the future an alive moment may lie and still count (clocks of two processes).
inline constexpr double aliveLead = 1;

// What the keyboard asks for.
struct Request {
  std::string session; // identifies the dictation session
  std::string locale;  // "ja-JP" or "en-US"

  bool operator==(const Request&) const = default;
};

// What the host app answers.
struct Reply {
  std::string session;   // the session of the request answered
  std::string finals;    // recognised text that will not change any more
  std::string volatile_; // recognised text that may still change; "volatile" in JSON

  bool operator==(const Reply&) const = default;
};

// A directory in which the voice files are read and written. Names are joined onto the
// directory, so a name that is not a plain file name ("/", "..", NUL, empty) is refused: no
// write, no removal, an absent read.
struct Box {
  std::filesystem::path directory;

  // A box over the app group's container; absent when the group has none. Creates nothing.
  static std::optional<Box> forAppGroup(std::string_view group);

  // Writes the record's JSON atomically (owner-only); an encoding failure writes nothing, and a
  // failed write leaves the earlier file as it was.
  template <class T> void write(const T& value, std::string_view name) const {
    if (const auto text = encodeJson(value)) {
      writeText(*text, name);
    }
  }
  // The record, absent when the file cannot be read or does not decode as a T.
  template <class T> std::optional<T> read(std::string_view name) const {
    const auto text = readText(name);
    return text ? decodeJson<T>(*text) : std::nullopt;
  }
  // Deletes the file; failures are ignored.
  void remove(std::string_view name) const;

  bool operator==(const Box&) const = default;

private:
  void writeText(std::string_view text, std::string_view name) const;
  std::optional<std::string> readText(std::string_view name) const;
};

// The "voice-level" file in the app group's container; absent when the group has none.
std::optional<std::filesystem::path> levelURL(std::string_view group);

// Display level 0…1 of a root-mean-square amplitude: −50 dBFS and below show 0, −12 dBFS and
// above show 1, linearly in decibels between. An amplitude that is not a number shows 0.
float level(float rms);

// True when the alive moment lies less than aliveWindow in the past, or up to aliveLead ahead.
bool isAlive(std::optional<double> aliveAt, double now);

// True when the request moment lies less than autoStartWindow in the past (never in the future).
bool shouldAutoStart(std::optional<double> requestedAt, double now);

// The recognition locale: English without kana, else as the setting says; `follow` takes
// English in the alphabet mode and Japanese otherwise.
std::string_view locale(bool noKana, VoiceLanguage setting, InputMode mode);

// True when the locale is an English one.
bool isEnglish(std::string_view locale);

// True when joining b after a puts a space between them: in English, both non-empty, a not
// ending in white space, b starting with neither white space nor one of ",.!?;:)".
bool joinsWithSpace(std::string_view a, std::string_view b, bool english);

// a followed by b, with one space between them when joinsWithSpace says so.
std::string join(std::string_view a, std::string_view b, bool english);

// Whether typing `text` after the character `before` needs a space first: in English, when
// the text starts with an ASCII letter or digit and `before` is an ASCII letter, digit or one
// of ",.!?;:".
bool needsSpace(std::optional<std::string_view> before, std::string_view text, bool english);

} // namespace tessel::VoiceLink

namespace tessel {

// JSON: every member required, all strings.
template <>
inline constexpr auto jsonFields<VoiceLink::Request> = std::tuple{
    field("session", &VoiceLink::Request::session), field("locale", &VoiceLink::Request::locale)};
template <>
inline constexpr auto jsonFields<VoiceLink::Reply> =
    std::tuple{field("session", &VoiceLink::Reply::session),
               field("finals", &VoiceLink::Reply::finals),
               field("volatile", &VoiceLink::Reply::volatile_)};

} // namespace tessel
