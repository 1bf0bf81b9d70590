#pragma once
// The announcement of what changed in the current release: a few headline items, each with a
// live demonstration the host plays beside it, and further improvements shown a page at a time.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TesselCore/base/RawEnum.h"

namespace tessel {

struct WhatsNew {
  struct Item {
    // The demonstration the host plays next to the item.
    enum class Demo {
      color,
      font,
      voice,
      hand,
      redesign,
      privacy,
      convert,
      emoji,
      split,
      underline,
      report,
      dictionary,
      digits,
      keepComposing,
      importWords,
      cornerCycle,
    };

    Demo demo = Demo::redesign;
    std::string title;
    std::string detail;
    bool duoOnly = false;            // shown only on the foldable device kind
    std::optional<std::string> link; // something the host can open

    bool operator==(const Item&) const = default;
  };

  struct More {
    std::string symbol; // the platform's name of a symbol image; the host maps it to an icon
    std::string text;

    bool operator==(const More&) const = default;
  };

  static constexpr std::size_t morePerPage = 4;
  // The most times an announcement is shown.
  static constexpr std::int64_t maxShows = 2;
  static constexpr std::string_view voicePrivacyLink = "voice-privacy";
  static constexpr std::string_view lineText = "新機能のお知らせ";

  std::string id; // the release, e.g. "2.0"
  std::vector<Item> items;
  std::vector<More> more;

  // The built-in announcement of this release.
  static const WhatsNew& current();

  // A copy whose items are those shown on the device: all of them on the foldable kind, the
  // others without the foldable-only ones.
  WhatsNew itemsFor(bool isDuo) const;
  // `more` in pages of morePerPage rows, the last holding the rest; none without rows.
  std::vector<std::vector<More>> morePages() const;
  // The first part of the id as a decimal integer; 0 when there is none or it does not read.
  std::int64_t major() const;
  // True when every part of the id after the first is 0 ("2.0", "3", "2.0.0").
  bool isMajor() const;

  bool operator==(const WhatsNew&) const = default;
};

template <>
inline constexpr auto rawCases<WhatsNew::Item::Demo> = rawTable<WhatsNew::Item::Demo>({
    {WhatsNew::Item::Demo::color, "color"},
    {WhatsNew::Item::Demo::font, "font"},
    {WhatsNew::Item::Demo::voice, "voice"},
    {WhatsNew::Item::Demo::hand, "hand"},
    {WhatsNew::Item::Demo::redesign, "redesign"},
    {WhatsNew::Item::Demo::privacy, "privacy"},
    {WhatsNew::Item::Demo::convert, "convert"},
    {WhatsNew::Item::Demo::emoji, "emoji"},
    {WhatsNew::Item::Demo::split, "split"},
    {WhatsNew::Item::Demo::underline, "underline"},
    {WhatsNew::Item::Demo::report, "report"},
    {WhatsNew::Item::Demo::dictionary, "dictionary"},
    {WhatsNew::Item::Demo::digits, "digits"},
    {WhatsNew::Item::Demo::keepComposing, "keepComposing"},
    {WhatsNew::Item::Demo::importWords, "importWords"},
    {WhatsNew::Item::Demo::cornerCycle, "cornerCycle"},
});

} // namespace tessel
