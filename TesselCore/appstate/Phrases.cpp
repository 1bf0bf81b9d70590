/*
 * Loads, cleans and saves the phrases, with a Japanese or English starter list when no list is
 * stored. Cleaning happens on loading as well as on saving, so a list stored uncleaned is still
 * tidied when read. A stored list that is empty, or that cleaning empties, stays empty: the
 * starter list stands in only for an absent one, so a user who deletes every phrase does not get
 * it back.
 */
#include "TesselCore/appstate/Phrases.h"

#include <set>

#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/PreferredLanguages.h"
#include "TesselCore/base/Scalars.h"

namespace tessel::Phrases {
namespace {

const std::vector<std::string>& japaneseStarter() {
  static const std::vector<std::string> list = {
      "ありがとうございます", "よろしくお願いします", "了解です",
      "お疲れさまです",       "今向かっています",
  };
  return list;
}

const std::vector<std::string>& englishStarter() {
  static const std::vector<std::string> list = {
      "Thank you!",
      "Got it. I'll check and get back to you.",
      "On my way. Be there in about 10 minutes.",
      "Running a few minutes late, sorry!",
      "Sounds good, see you then.",
  };
  return list;
}

// The stored list, cleaned; else the starter list, whose languages are looked up only then.
template <class Languages>
std::vector<std::string> loadOr(const PreferenceSuite* suite, Languages languages) {
  if (suite != nullptr) {
    if (const auto stored = suite->stringList(key)) {
      return clean(*stored);
    }
  }
  return starter(languages());
}

} // namespace

std::vector<std::string> starter(std::span<const std::string> languages) {
  return prefersJapanese(languages) ? japaneseStarter() : englishStarter();
}

std::vector<std::string> starter() {
  return starter(preferredLanguages());
}

std::vector<std::string> load(const PreferenceSuite* suite,
                              std::span<const std::string> languages) {
  return loadOr(suite, [&] { return languages; });
}

std::vector<std::string> load(const PreferenceSuite* suite) {
  return loadOr(suite, [] { return preferredLanguages(); });
}

std::vector<std::string> clean(std::span<const std::string> list) {
  std::vector<std::string> kept;
  std::set<std::string, std::less<>> seen;
  for (const auto& text : list) {
    const auto trimmed = trimmedWhitespaceAndNewlines(text);
    // The normalized form serves just to spot duplicates; the first spelling is the one kept, and
    // later ones are dropped. "か" with U+3099 followed by "が" therefore keeps the two-scalar text.
    // Trimming comes before the comparison, so " a" and "a" count as the same phrase.
    if (!trimmed.empty() && seen.insert(nfcKey(trimmed)).second) {
      kept.emplace_back(trimmed);
    }
  }
  return kept;
}

bool save(std::span<const std::string> list, PreferenceSuite* suite) {
  // Since the cleaned list is stored, a later load can return fewer phrases than were passed in
  // here.
  return suite != nullptr && suite->set(key, toPreferenceList(clean(list)));
}

} // namespace tessel::Phrases
