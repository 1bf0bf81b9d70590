/*
 * Turns proposed replacements into finished text. Both `apply` overloads run one loop that trims
 * an edit, puts it to a vetting object and finds its span in the heard text; the text is rewritten
 * after the loop, so spans are offsets into the unedited text. `applyPicks` turns numbered choices
 * into edits for the same loop. `combine` carries used edits into the tidied text through `merge`,
 * then settles sound-alikes and tightens spaces last.
 */
#include "TesselCore/voice/cleanup/VoiceFixApply.h"

#include <algorithm>
#include <utility>

#include "TesselCore/base/Ascii.h"
#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/Graphemes.h"
#include "TesselCore/base/Scalars.h"
#include "TesselCore/base/WidthFold.h"
#include "TesselCore/voice/cleanup/FillerStrip.h"

namespace tessel::VoiceFix {

namespace {

// The text with each span replaced; the spans do not overlap, and the text outside them is kept
// as it is.
std::string replacing(std::string_view text, std::vector<std::pair<Span, std::string>> chosen) {
  // Working from the last span backwards keeps the earlier offsets valid: with spans starting at 0
  // and 12, the one at 12 goes first, so a longer replacement at 0 cannot shift it.
  std::sort(chosen.begin(), chosen.end(),
            [](const auto& a, const auto& b) { return a.first.start > b.first.start; });
  std::string out(text);
  for (const auto& [span, to] : chosen) {
    out.replace(span.start, span.end - span.start, to);
  }
  return out;
}

// Places the edits that `vet` lets through; `vet.placed` hears of each placed edit, with
// whether the near rule let it through.
template <typename VetFunction>
Applied applyWith(std::string_view heard, const std::vector<Edit>& edits, bool keepKind,
                  VetFunction vet) {
  Applied result;
  std::vector<std::pair<Span, std::string>> accepted;
  for (std::size_t i = 0; i < edits.size(); ++i) {
    Edit edit{std::string(trimmedWhitespaceAndNewlines(edits[i].from)),
              std::string(trimmedWhitespaceAndNewlines(edits[i].to)),
              keepKind ? edits[i].kind : std::nullopt};
    // The limit counts places in the answer, not accepted edits, so a dropped edit among the first
    // four still uses up its place.
    if (i >= maxEdits) {
      result.dropped.push_back({std::move(edit), "many"});
      continue;
    }
    bool viaNear = false;
    if (std::optional<std::string> why = vet(edit, viaNear)) {
      result.dropped.push_back({std::move(edit), std::move(*why)});
      continue;
    }
    const std::vector<Span> found = occurrences(heard, edit.from);
    if (found.empty()) {
      result.dropped.push_back({std::move(edit), "missing"});
      continue;
    }
    // The first occurrence stands for the edit, and later ones keep their wording. On an overlap
    // the edit accepted earlier wins.
    const Span span = found.front();
    if (std::any_of(accepted.begin(), accepted.end(),
                    [&](const auto& other) { return other.first.overlaps(span); })) {
      result.dropped.push_back({std::move(edit), "overlap"});
      continue;
    }
    // Reported after the search and the overlap check, so an edit dropped as missing or
    // overlapping does not use up the near allowance.
    vet.placed(viaNear);
    accepted.emplace_back(span, edit.to);
    result.used.push_back(std::move(edit));
  }
  result.text = replacing(heard, std::move(accepted));
  return result;
}

struct StrictVet {
  std::string_view heard;
  const std::set<std::string>& allowed;
  Strictness strictness;

  std::optional<std::string> operator()(const Edit& edit, bool&) const {
    return reject(edit, heard, allowed, strictness);
  }
  void placed(bool) {}
};

// Carries the near count through one answer, starting from zero for each `apply` call. It holds
// views and references, so it must not outlive that call's arguments.
struct PolicyVet {
  std::string_view heard;
  const std::set<std::string>& allowed;
  const Policy& policy;
  const Evidence& evidence;
  int nearCount = 0;

  std::optional<std::string> operator()(const Edit& edit, bool& viaNear) const {
    std::optional<std::string> why = reject(edit, heard, allowed, Strictness::sameReading);
    // An empty `why` also differs from "sound", so an edit with equal readings returns here as
    // accepted and is not counted as near.
    if (why != "sound") {
      return why;
    }
    const NearRule* rule = std::get_if<NearRule>(&policy);
    if (rule == nullptr) {
      return why;
    }
    why = rejectNear(edit, *rule, evidence, nearCount);
    viaNear = !why.has_value();
    return why;
  }
  void placed(bool viaNear) { nearCount += viaNear ? 1 : 0; }
};

// Gives 0 for a character of several scalars, which the callers then take for neither a letter nor
// a digit.
char32_t halfWidthScalar(std::string_view character) {
  const std::vector<char32_t> s = scalars(toHalfWidth(character));
  return s.size() == 1 ? s[0] : 0;
}

bool isSpacedDigit(std::string_view character) {
  const char32_t c = halfWidthScalar(character);
  if (isAsciiDigit(c)) {
    return true;
  }
  std::string storage;
  const std::string_view key = nfcView(character, storage);
  for (std::string_view numeral : graphemes("〇一二三四五六七八九十百千万億兆")) {
    if (numeral == key) {
      return true;
    }
  }
  return false;
}

// By the NFC form, in which a compatibility ideograph is the unified one.
bool isKanji(std::string_view character) {
  const std::vector<char32_t> s = scalars(nfcKey(character));
  // The mark 々 (U+3005) lies outside the ideograph range and is therefore tested by itself.
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char32_t c) {
    return c == 0x3005 || (c >= 0x3400 && c <= 0x9FFF);
  });
}

} // namespace

Applied apply(std::string_view heard, const std::vector<Edit>& edits,
              const std::set<std::string>& allowed, Strictness strictness) {
  return applyWith(heard, edits, false, StrictVet{heard, allowed, strictness});
}

Applied apply(std::string_view heard, const std::vector<Edit>& edits,
              const std::set<std::string>& allowed, const Policy& policy,
              const Evidence& evidence) {
  return applyWith(heard, edits, true, PolicyVet{heard, allowed, policy, evidence});
}

// A choice that is missing, below 1 or beyond the options leaves its slot unchanged and takes no
// place in the edit limit. With options {講演} and {触る, 降る}, the choices {0, 2} give one edit, to
// 降る.
Applied applyPicks(std::string_view heard, const std::vector<Slot>& slots,
                   const std::vector<int>& choices) {
  std::vector<Edit> edits;
  std::set<std::string> allowed;
  for (std::size_t j = 0; j < slots.size(); ++j) {
    allowed.insert(slots[j].options.begin(), slots[j].options.end());
    if (j >= choices.size() || choices[j] < 1 ||
        static_cast<std::size_t>(choices[j]) > slots[j].options.size()) {
      continue;
    }
    edits.push_back({slots[j].surface, slots[j].options[static_cast<std::size_t>(choices[j]) - 1],
                     std::nullopt});
  }
  return apply(heard, edits, allowed, Strictness::near);
}

std::string merge(std::string_view tidied, const std::vector<Edit>& used,
                  const std::optional<std::string>& heard) {
  std::vector<std::pair<Span, std::string>> chosen;
  for (const Edit& edit : used) {
    const std::vector<Span> inTidied = occurrences(tidied, edit.from);
    // With no occurrence or several, the place is not certain, so the edit is left out.
    if (inTidied.size() != 1) {
      continue;
    }
    const Span span = inTidied.front();
    if (heard) {
      // The heard text must confirm the place: one occurrence there too, no more copies of the
      // replacement in the tidied text than in the heard one (else it may already be applied), and
      // the same text before it apart from punctuation. Thus えー、公園 matches えー公園, but 明日の公園 does
      // not match 今日の公園.
      const std::vector<Span> inHeard = occurrences(*heard, edit.from);
      if (inHeard.size() != 1 ||
          occurrences(*heard, edit.to).size() < occurrences(tidied, edit.to).size() ||
          !canonicallyEqual(
              stripPunctuation(std::string_view(*heard).substr(0, inHeard.front().start)),
              stripPunctuation(tidied.substr(0, span.start)))) {
        continue;
      }
    }
    if (std::any_of(chosen.begin(), chosen.end(),
                    [&](const auto& other) { return other.first.overlaps(span); })) {
      continue;
    }
    chosen.emplace_back(span, edit.to);
  }
  return replacing(tidied, std::move(chosen));
}

std::optional<std::string> combine(std::string_view heard, const std::optional<std::string>& tidied,
                                   const std::vector<Edit>& used, bool english) {
  std::string text = tidied ? *tidied : std::string(heard);
  if (!used.empty()) {
    // Without a tidied text the heard text is compared with itself, so the edit's single
    // occurrence is what decides.
    text = merge(text, used, std::string(heard));
  }
  text = FillerStrip::settleSoundAlikes(text);
  // Compared before tightening, so stray spaces alone do not count as a change. A given tidied
  // text is returned even when it equals the heard one.
  if (!tidied && canonicallyEqual(text, heard)) {
    return std::nullopt;
  }
  return tightenSpaces(text, english);
}

std::string tightenSpaces(std::string_view text, bool english) {
  const std::vector<char32_t> all = scalars(nfcKey(text));
  const bool japanese = std::any_of(all.begin(), all.end(), [](char32_t c) {
    return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF);
  });
  // Text without kana or ideographs keeps its spacing, double spaces included.
  if (english || !japanese) {
    return std::string(text);
  }
  const std::vector<std::string_view> characters = graphemes(text);
  std::string out;
  std::string_view last;
  for (std::size_t i = 0; i < characters.size();) {
    if (characters[i] != " ") {
      out += characters[i];
      last = characters[i];
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < characters.size() && characters[end] == " ") {
      ++end;
    }
    // An empty `last` means the run opens the text, and `end` at the size means it closes it; both
    // runs vanish. A run in between shrinks to one space or none.
    if (!last.empty() && end < characters.size()) {
      const std::string_view next = characters[end];
      // One Latin letter on either side is enough, while digits and kanji must stand on both: "3
      // 4個" and "東京 大阪" keep the space, "はい 3" becomes "はい3".
      const bool keep =
          isAsciiLetter(halfWidthScalar(last)) || isAsciiLetter(halfWidthScalar(next)) ||
          (isSpacedDigit(last) && isSpacedDigit(next)) || (isKanji(last) && isKanji(next));
      if (keep) {
        out += ' ';
      }
    }
    i = end;
  }
  return out;
}

} // namespace tessel::VoiceFix
