#pragma once
// Sets in brackets as ICU's regular expressions read them: "[\s、]", "[a-z&&[^aeiou]]",
// "[\p{Han}--[一二]]", "[a$]". Their syntax is not that of an icu::UnicodeSet pattern ("$" is a
// character, \s \d \w \h \v are classes, && and -- are operators, \x{…} and \N{…} name
// characters), so the reader leaves both questions to ICU: a set ends where ICU's compiler ends
// it, and holds the characters that ICU's matcher accepts for it. The reader itself only lists
// the characters at which membership can change (each literal and its successor, the range ends
// of each class and property); the matcher then decides each stretch between two of them, and a
// stretch whose two ends it decides differently means the list missed something.

#include <cstdint>
#include <optional>

#include <unicode/uniset.h>
#include <unicode/unistr.h>

namespace tessel {

struct BracketSet {
  icu::UnicodeSet characters;
  std::int32_t end = 0; // the index just past the set's closing bracket
};

// The set in brackets that begins at `start` (a "[") of the pattern; absent when ICU does not
// compile it, or when the reader is not sure of its characters: an escape it does not know
// (octal, an unknown letter), a property that only ICU's regular expressions name (\p{IsLatin},
// \p{javaLowerCase}), or ICU deciding a stretch differently at its two ends.
std::optional<BracketSet> readBracketSet(const icu::UnicodeString& pattern, std::int32_t start);

// An escape outside brackets that stands for characters (\s, \W, \p{Han}, \u3000, \x{1F600},
// \N{…}, "\."): read as the same escape in brackets, which ICU's regular expressions read alike,
// with `end` just past the escape. Absent for the escapes that stand for no character (\b, \1,
// \Q…) and those the reader does not know.
std::optional<BracketSet> readEscapeSet(const icu::UnicodeString& pattern, std::int32_t start);

// Where the escape whose backslash is at `start` ends as ICU's pattern scanner reads it: just past
// \s, \p{…}, \N{…}, \x{…}, \uhhhh, "\.", …; absent for the escapes that stand for no character
// (\b, \1, \Q…) and those the reader does not know.
std::optional<std::int32_t> escapeEnd(const icu::UnicodeString& pattern, std::int32_t start);

// Where the set in brackets that begins at `start` ends as ICU reads it: the index just past its
// closing bracket (the first "]" up to which the pattern from `start` compiles); absent when no
// "]" closes it.
std::optional<std::int32_t> bracketSetEnd(const icu::UnicodeString& pattern, std::int32_t start);

} // namespace tessel
