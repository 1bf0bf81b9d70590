/*
 * Keeps the pinned emoji as an ordered list and carries it to and from a preference suite. Lookups
 * by emoji compare text through one shared predicate. Loading passes the stored list through the
 * cleaning constructor, while saving writes the items as they stand.
 */
#include "TesselCore/emoji/EmojiFavorites.h"

#include <algorithm>
#include <iterator>

#include "TesselCore/base/Bytes.h"
#include "TesselCore/base/Canonical.h"

namespace tessel {
namespace {

// The predicate holds only a view, so the emoji's text must outlive it; the callers here use it up
// within one statement.
auto equalTo(std::string_view emoji) {
  return [emoji](const std::string& item) { return canonicallyEqual(item, emoji); };
}

} // namespace

EmojiFavorites::EmojiFavorites(const std::vector<std::string>& list) {
  std::set<std::string, std::less<>> seen;
  for (const auto& emoji : list) {
    // Tested against the kept items, so repeats in the input do not use up the limit.
    if (items.size() == limit) {
      break;
    }
    if (seen.insert(nfcKey(emoji)).second) {
      items.push_back(emoji);
    }
  }
}

bool EmojiFavorites::contains(std::string_view emoji) const {
  return std::ranges::any_of(items, equalTo(emoji));
}

bool EmojiFavorites::toggle(std::string_view emoji) {
  // Looked up before the full check, so an emoji can still be taken out of a full list.
  if (const auto found = std::ranges::find_if(items, equalTo(emoji)); found != items.end()) {
    items.erase(found);
    return false;
  }
  if (isFull()) {
    return false;
  }
  items.emplace_back(emoji);
  return true;
}

void EmojiFavorites::remove(std::string_view emoji) {
  std::erase_if(items, equalTo(emoji));
}

void EmojiFavorites::move(const std::set<std::size_t>& source, std::size_t destination) {
  // The set is ordered, so its last position is the largest; checking it before any string is
  // moved leaves the list untouched on refusal.
  if (!source.empty() && *source.rbegin() >= items.size()) {
    return;
  }
  std::vector<std::string> moved;
  std::vector<std::string> rest;
  for (std::size_t position = 0; position < items.size(); ++position) {
    (source.contains(position) ? moved : rest).push_back(std::move(items[position]));
  }
  // Taking the block out shifts the destination down by the number of sources below it. For a b c
  // d with sources 0 and 2 and destination 4, below is 2, the block a c goes in at 2 of b d, and
  // the result is b d a c.
  const auto below =
      static_cast<std::size_t>(std::distance(source.begin(), source.lower_bound(destination)));
  // below never exceeds destination: it counts positions under it.
  const auto at = std::min(destination - below, rest.size());
  rest.insert(rest.begin() + static_cast<std::ptrdiff_t>(at),
              std::make_move_iterator(moved.begin()), std::make_move_iterator(moved.end()));
  items = std::move(rest);
}

bool EmojiFavorites::moveItem(std::string_view emoji, std::int64_t destination) {
  const auto found = std::ranges::find_if(items, equalTo(emoji));
  if (found == items.end()) {
    return false;
  }
  // An entry was found, so the list is not empty and last is at least 0, as clamp needs.
  const auto last = static_cast<std::int64_t>(items.size()) - 1;
  const auto target = static_cast<std::size_t>(std::clamp<std::int64_t>(destination, 0, last));
  const auto from = static_cast<std::size_t>(found - items.begin());
  if (from == target) {
    return false;
  }
  std::string entry = std::move(*found);
  items.erase(found);
  // The target is the final index, counted with the entry already taken out, unlike the
  // destination of move. The entry keeps the spelling it had in the list.
  items.insert(items.begin() + static_cast<std::ptrdiff_t>(target), std::move(entry));
  return true;
}

EmojiFavorites EmojiFavorites::load(const PreferenceSuite* suite) {
  const auto bytes = suite != nullptr ? suite->bytes(key) : std::nullopt;
  const auto decoded = bytes ? decodeJson<EmojiFavorites>(toString(*bytes)) : std::nullopt;
  return decoded ? EmojiFavorites(decoded->items) : EmojiFavorites();
}

bool EmojiFavorites::save(PreferenceSuite* suite) const {
  const auto text = suite != nullptr ? encodeJson(*this) : std::nullopt;
  // Text exists only when there is a suite, so the null case stops before the call to set.
  return text && suite->set(key, toBytes(*text));
}

} // namespace tessel
