#pragma once
// The texts the user copied during the last day, newest first: what is taken in (not blank,
// not over-long, not like a password; a repeat moves to the front), pruning by age and count,
// and the JSON file in the app group's container that the keyboard and its host app share.
// Reading the pasteboard is the caller's: it hands plain text and the current moment to `add`,
// and leaves out contents marked with the type names of `concealedTypes` and `remoteTypes`.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "TesselCore/base/JsonFields.h"
#include "TesselCore/base/Moment.h"

namespace tessel {

struct ClipboardHistory {
  struct Item {
    std::string text; // exactly as copied, not trimmed
    Moment copiedAt;

    bool operator==(const Item&) const = default;
  };

  // Entries kept.
  static constexpr std::size_t maxCount = 10;
  // Seconds after which an entry goes; an entry exactly this old stays.
  static constexpr double lifetime = 86400.0;
  // Longest text taken in, in characters.
  static constexpr std::size_t maxLength = 5000;
  // The file in the app group's container.
  static constexpr std::string_view fileName = "ClipboardHistory.json";
  // Lengths, in characters, that a password-like text has.
  static constexpr std::size_t passwordMinLength = 8;
  static constexpr std::size_t passwordMaxLength = 64;
  // With three kinds of character instead of four, a password-like text has at least this many.
  static constexpr std::size_t threeClassPasswordMinLength = 10;

  // Pasteboard type names of concealed, transient or generated contents.
  static const std::set<std::string, std::less<>>& concealedTypes();
  // The pasteboard type name of contents that came from another device.
  static const std::set<std::string, std::less<>>& remoteTypes();

  // Newest first; at most maxCount after add or prune, no repeated text after add.
  std::vector<Item> items;

  // Takes the text in at the front, dropping an earlier entry of the same text, then prunes;
  // false (nothing changes) for a text that is blank, longer than maxLength characters, or like a
  // password.
  bool add(std::string_view text, Moment now);
  // Removes every entry of the text.
  void remove(std::string_view text);
  // Drops entries older than lifetime and cuts the list to maxCount.
  void prune(Moment now);

  // True when the text reads like a generated password: 8 to 64 ASCII characters without
  // white space, not a link or an e-mail address, holding lower-case and upper-case letters,
  // digits and other characters (three of the four kinds are enough from 10 characters on).
  static bool looksLikePassword(std::string_view text);

  // The file in the app group's container; absent when the container is not available.
  static std::optional<std::filesystem::path> fileURL();
  // The stored history, pruned: empty when there is no file or it does not decode; absent
  // without a URL or when the file cannot be read.
  static std::optional<ClipboardHistory> read(const std::optional<std::filesystem::path>& url,
                                              Moment now);
  // The stored history, pruned; empty on every failure.
  static ClipboardHistory load(const std::optional<std::filesystem::path>& url, Moment now);
  // Writes the file atomically, readable by the owner only; false without a URL or when it could
  // not be encoded or written, in which case the old file stays.
  bool save(const std::optional<std::filesystem::path>& url) const;
  // Deletes the file, ignoring every failure.
  static void erase(const std::optional<std::filesystem::path>& url);

  bool operator==(const ClipboardHistory&) const = default;
};

// JSON: {"items": [{"text": ..., "copiedAt": seconds since 2001}]}, every member required.
template <>
inline constexpr auto jsonFields<ClipboardHistory::Item> =
    std::tuple{field("text", &ClipboardHistory::Item::text),
               field("copiedAt", &ClipboardHistory::Item::copiedAt)};
template <>
inline constexpr auto jsonFields<ClipboardHistory> =
    std::tuple{field("items", &ClipboardHistory::items)};

} // namespace tessel
