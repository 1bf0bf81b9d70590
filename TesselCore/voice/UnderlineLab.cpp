/*
 * Gives each lab its title, its traits and the selection to set within a text, and stores the
 * chosen lab as a decimal number in a file in the app group's container. save writes that number
 * and load reads it back through parse, falling back to the default lab. The remaining helpers
 * split off a text's last character and format times and texts for reading.
 */
#include "TesselCore/voice/UnderlineLab.h"

#include <algorithm>

#include "TesselCore/base/AppGroup.h"
#include "TesselCore/base/AtomicFile.h"
#include "TesselCore/base/DecimalInteger.h"
#include "TesselCore/base/FileContents.h"
#include "TesselCore/base/FixedDecimal.h"
#include "TesselCore/base/Graphemes.h"
#include "TesselCore/base/Scalars.h"
#include "TesselCore/base/Utf16.h"

namespace tessel {

std::string_view title(UnderlineLab lab) {
  switch (lab) {
  case UnderlineLab::off:
    return "実験しない";
  case UnderlineLab::caretEnd:
    return "末尾にカーソル";
  case UnderlineLab::caretStart:
    return "先頭にカーソル";
  case UnderlineLab::selectAll:
    return "全部を選ぶ";
  case UnderlineLab::selectLast:
    return "最後の1文字を選ぶ";
  case UnderlineLab::nudgeAdjust:
    return "止まったら位置0";
  case UnderlineLab::nudgeRange:
    return "止まったら範囲ずらし";
  case UnderlineLab::nudgeEmpty:
    return "止まったら入れ直し";
  case UnderlineLab::tailOnly:
    return "最後の1文字だけ下線";
  case UnderlineLab::idleToPlain:
    return "止まったら普通の文字に";
  case UnderlineLab::idleUnmark:
    return "止まったら下線だけ外す";
  case UnderlineLab::heartbeat:
    // Leaves the switch for the return below, which also covers a value outside the enumerators.
    break;
  }
  return "0.1秒ごとに置き直す";
}

bool usesMarkedText(UnderlineLab lab) {
  return lab != UnderlineLab::off;
}

bool nudges(UnderlineLab lab) {
  return lab == UnderlineLab::nudgeAdjust || lab == UnderlineLab::nudgeRange ||
         lab == UnderlineLab::nudgeEmpty;
}

// Offsets and lengths are in UTF-16 units, not bytes or characters. For "あ😀" the length is 3 and
// the last character takes 2, so selectLast gives {1, 2}.
Utf16Range selectedRange(UnderlineLab lab, std::string_view text, std::int64_t caret) {
  const std::size_t length = utf16Length(text);
  if (length == 0) {
    return {0, 0};
  }
  switch (lab) {
  case UnderlineLab::selectLast: {
    const std::size_t last = utf16Length(lastGraphemes(text, 1));
    return {length - last, last};
  }
  case UnderlineLab::selectAll:
    return {0, length};
  case UnderlineLab::caretStart:
    return {0, 0};
  default:
    break;
  }
  // The negative check must come before the cast, which would turn -1 into a huge number and so
  // clamp it to the end. In a text of 3 units, caret -1 gives 0 and caret 9 gives 3.
  const auto location = static_cast<std::size_t>(std::max<std::int64_t>(caret, 0));
  return {std::min(location, length), 0};
}

namespace UnderlineLabs {

std::optional<UnderlineLab> parse(std::string_view text) {
  const std::string_view trimmed = trimmedWhitespaceAndNewlines(text);
  if (trimmed.empty()) {
    return std::nullopt;
  }
  const auto number = parseDecimalInteger(trimmed);
  return number ? fromRaw<UnderlineLab>(*number) : std::nullopt;
}

// No container, an unreadable file and text that does not parse all lead to the default lab.
UnderlineLab load() {
  const auto container = AppGroupRegistry::shared().container(appGroup);
  if (!container) {
    return defaultLab;
  }
  const auto text = readFile(*container / fileName).bytesIfRead();
  const auto lab = text ? parse(*text) : std::nullopt;
  return lab.value_or(defaultLab);
}

void save(UnderlineLab lab) {
  if (const auto container = AppGroupRegistry::shared().container(appGroup)) {
    writeFileAtomically(*container, fileName, std::to_string(toRaw(lab)));
  }
}

// Sizes here are bytes: "abか" has 5 and its last character 3, so the head is the first 2. Empty
// text gives two empty parts.
Tail splitTail(std::string_view text) {
  const std::string_view marked = lastGraphemes(text, 1);
  return {std::string(text.substr(0, text.size() - marked.size())), std::string(marked)};
}

std::string stamp(Moment moment) {
  constexpr int decimals = 3;
  return fixedDecimal(moment.unixTime(), decimals);
}

std::string show(std::optional<std::string_view> text) {
  if (!text) {
    return "∅";
  }
  std::string shown = "«";
  // Going byte by byte is sound in UTF-8, where a newline or space byte never occurs inside a
  // longer character. "a b" becomes «a␣b», and empty text «» stays distinct from absent text.
  for (const char c : *text) {
    if (c == '\n') {
      shown += "⏎";
    } else if (c == ' ') {
      shown += "␣";
    } else {
      shown.push_back(c);
    }
  }
  return shown + "»";
}

} // namespace UnderlineLabs

} // namespace tessel
