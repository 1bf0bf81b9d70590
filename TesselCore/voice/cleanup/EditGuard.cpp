/*
 * Turns a raw model answer into a verdict. Echoed tags and unrequested bullets come off first;
 * then refusal, emptiness, equality, length and kept letters are tested in that order, and the
 * first that applies decides. The later tests and an accepted verdict therefore use the cleaned
 * answer, not the raw one. The functions keep no state between calls.
 */
#include "TesselCore/voice/cleanup/EditGuard.h"

#include <map>
#include <vector>

#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/Graphemes.h"
#include "TesselCore/base/Scalars.h"
#include "TesselCore/voice/cleanup/AnswerText.h"

namespace tessel::EditGuard {

namespace {

// The same tags that EditPrompt::prompt writes around the request and the selection; the two must
// stay in step, or an echoed tag would remain in the edit.
constexpr std::array<std::string_view, 4> answerMarkers{"<選んだ文>", "</選んだ文>", "<頼みごと>",
                                                        "</頼みごと>"};

// The views point into the given text, which must outlive them. Empty text gives one empty line,
// and a final line feed gives an empty last line, so joining with line feeds restores the text
// exactly.
std::vector<std::string_view> lines(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t from = 0;
  for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', from)) {
    out.push_back(text.substr(from, at - from));
    from = at + 1;
  }
  out.push_back(text.substr(from));
  return out;
}

// A bullet at the head of one selected line is enough, whatever the request says. The list words
// match anywhere in the request, even inside a longer word.
bool asksForList(std::string_view selection, std::string_view instruction) {
  for (std::string_view line : lines(selection)) {
    if (line.starts_with(bullet)) {
      return true;
    }
  }
  for (std::string_view word : listWords) {
    if (instruction.find(word) != std::string_view::npos) {
      return true;
    }
  }
  return false;
}

std::string withoutBullets(std::string_view text) {
  std::string out;
  bool first = true;
  for (std::string_view line : lines(text)) {
    if (!first) {
      out += '\n';
    }
    first = false;
    if (line.starts_with(bullet)) {
      out += AnswerText::trimmedSpaces(line.substr(bullet.size()));
    } else {
      out += line;
    }
  }
  return out;
}

// Characters without white space, punctuation, symbols and the marks ・ - *.
std::vector<std::string> letters(std::string_view text) {
  std::vector<std::string> out;
  for (std::string_view character : graphemes(text)) {
    const std::vector<char32_t> s = scalars(character);
    // The first scalar decides for the whole character, so combining marks after it play no part.
    if (s.empty() || isWhitespaceOrNewline(s[0]) || isPunctuation(s[0]) || isSymbol(s[0]) ||
        character == bullet || character == "-" || character == "*") {
      continue;
    }
    // The normalised key lets composed and decomposed spellings of a letter count as the same one.
    out.push_back(nfcKey(character));
  }
  return out;
}

} // namespace

Verdict check(std::string_view selection, std::string_view instruction, std::string_view edited) {
  std::string answer(trimmedWhitespaceAndNewlines(edited));
  // The second trim removes white space that stood inside the tags and became the edge of the
  // answer.
  answer =
      std::string(trimmedWhitespaceAndNewlines(AnswerText::removingMarkers(answer, answerMarkers)));
  if (!asksForList(selection, instruction)) {
    answer = withoutBullets(answer);
  }
  // Compares the whole cleaned answer, so NG。 is not taken as a refusal and goes on to the tests
  // below.
  if (answer == "NG" || answer == "ＮＧ") {
    return Verdict::notInstruction();
  }
  // Comes before the equality test, so an empty answer to an empty selection is rejected rather
  // than called the same.
  if (answer.empty()) {
    return Verdict::reject("empty");
  }
  if (canonicallyEqual(answer, selection)) {
    return Verdict::same();
  }
  if (graphemeCount(answer) > lengthFactor * graphemeCount(selection) + lengthSlack) {
    return Verdict::reject("length");
  }
  const std::vector<std::string> selected = letters(selection);
  // Without letters the share below would divide by zero.
  if (selected.empty()) {
    return Verdict::accept(std::move(answer));
  }
  std::map<std::string, std::size_t> counts;
  for (std::string& letter : letters(answer)) {
    ++counts[std::move(letter)];
  }
  std::size_t kept = 0;
  for (const std::string& letter : selected) {
    // An answer letter is used up once matched, so repeats must really be there; order is ignored.
    // For 日日日晴れ and the answer 日曜, 1 of 5 letters is kept, and 0.2 is below 0.6.
    auto found = counts.find(letter);
    if (found != counts.end() && found->second > 0) {
      --found->second;
      ++kept;
    }
  }
  if (static_cast<double>(kept) / static_cast<double>(selected.size()) < minKeptShare) {
    return Verdict::reject("lost");
  }
  return Verdict::accept(std::move(answer));
}

} // namespace tessel::EditGuard
