/*
 * Settles what becomes of the full stop closing a segment by matching the text in front of it
 * against three lists of endings. The lists are merged once into a table holding each ending's
 * length and action, and `fix` scans the whole table for the longest match. An ending in one list
 * can be the tail of a longer one in another, so length decides before list order does.
 */
#include "TesselCore/voice/cleanup/PauseEnding.h"

#include <array>
#include <optional>
#include <vector>

#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/Graphemes.h"

namespace tessel::PauseEnding {

namespace {

constexpr std::string_view fullStop = "。";

enum class Action { keep, comma, drop };

constexpr std::array<std::string_view, 22> keepEndings{
    "です", "ます", "ました", "ません", "でした", "ください", "でしょう", "ましょう",
    "だ",   "た",   "か",     "ね",     "よ",     "な",       "わ",       "ぞ",
    "ぜ",   "さ",   "なさい", "ない",   "たい",   "う",
};
// "って" stands twice, as in the list it comes from; the second never changes an outcome.
constexpr std::array<std::string_view, 28> commaEndings{
    "けれども", "けれど",   "ながら", "なので", "だから", "そして", "それで",
    "例えば",   "たとえば", "あと",   "ので",   "のに",   "から",   "けど",
    "たり",     "とか",     "って",   "には",   "では",   "とは",   "って",
    "は",       "が",       "も",     "て",     "で",     "ば",     "し",
};
constexpr std::array<std::string_view, 11> dropEndings{
    "について", "として", "による", "より", "まで", "の", "を", "に", "へ", "と", "や",
};

struct Ending {
  std::string_view text;
  std::size_t characters;
  Action action;
};

// Every ending with its length, keep list first, then comma, then drop.
const std::vector<Ending>& endings() {
  // Built on the first call and then reused; the views point at string literals, so they stay
  // valid.
  static const std::vector<Ending> all = [] {
    std::vector<Ending> list;
    const auto add = [&](const auto& entries, Action action) {
      for (const auto entry : entries) {
        list.push_back({entry, graphemeCount(entry), action});
      }
    };
    add(keepEndings, Action::keep);
    add(commaEndings, Action::comma);
    add(dropEndings, Action::drop);
    return list;
  }();
  return all;
}

} // namespace

std::string fix(std::string_view text) {
  if (!hasSuffix(text, fullStop)) {
    return std::string(text);
  }
  const std::string_view last = lastGraphemes(text, 1);
  const std::string_view before = text.substr(0, text.size() - last.size());
  // 「は。」 has one character before the stop and stays whole, although は is in the comma list.
  if (graphemeCount(before) < 2) {
    return std::string(text);
  }
  std::optional<Ending> taken;
  for (const auto& ending : endings()) {
    // 「本とか」 ends in both か (keep, 1) and とか (comma, 2): the longer one wins, giving 「本とか、」.
    if (hasSuffix(before, ending.text) && (!taken || ending.characters > taken->characters)) {
      taken = ending;
    }
  }
  if (!taken || taken->action == Action::keep) {
    return std::string(text);
  }
  std::string out(before);
  if (taken->action == Action::comma) {
    out += "、";
  }
  return out;
}

} // namespace tessel::PauseEnding
