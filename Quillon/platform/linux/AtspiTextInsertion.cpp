#include "Quillon/platform/linux/AtspiTextInsertion.h"

#include <algorithm>
#include <tuple>

#include "Quillon/platform/linux/AtspiAccessibility.h"
#include "Quillon/platform/linux/AtspiRoles.h"
#include "Quillon/platform/linux/AtspiSupport.h"

namespace quillon {
namespace {

using atspi::Element;
using atspi::Error;
using atspi::Ref;

// The whole text, as AT-SPI's end offset -1 asks for it.
constexpr int endOfText = -1;

std::optional<std::string> valueOf(AtspiText* text) {
  Error error;
  gchar* value = atspi_text_get_text(text, 0, endOfText, error.out());
  if (error || value == nullptr) {
    g_free(value);
    return std::nullopt;
  }
  return atspi::takeString(value);
}

FieldSnapshot snapshot(AtspiText* text) {
  FieldSnapshot field;
  field.value = valueOf(text);
  Error error;
  const int count = atspi_text_get_character_count(text, error.out());
  if (!error && count >= 0) {
    field.characterCount = count;
  }
  const int caret = atspi_text_get_caret_offset(text, error.out());
  if (!error && caret >= 0) {
    field.caret = caret;
  }
  const int selections = atspi_text_get_n_selections(text, error.out());
  if (!error && selections > 0) {
    AtspiRange* range = atspi_text_get_selection(text, 0, error.out());
    if (!error && range != nullptr && range->start_offset != range->end_offset) {
      field.selection = std::minmax(range->start_offset, range->end_offset);
    }
    g_free(range);
  }
  return field;
}

// The value the field should hold after [start, end) (in `unit`) became `inserted`.
std::optional<std::string> expectedValue(const std::optional<std::string>& before,
                                         atspi::TextUnit unit, int start, int end,
                                         std::string_view inserted) {
  if (!before) {
    return std::nullopt;
  }
  const auto startByte = atspi::byteOffsetOf(unit, *before, static_cast<std::size_t>(start));
  const auto endByte = atspi::byteOffsetOf(unit, *before, static_cast<std::size_t>(end));
  if (!startByte || !endByte || *endByte < *startByte) {
    return std::nullopt;
  }
  std::string value = before->substr(0, *startByte);
  value += inserted;
  value += before->substr(*endByte);
  return value;
}

// The toolkit's name is a property of the application object only: Qt answers an empty name
// on any other element.
std::string toolkitOf(const Element& element) {
  Error error;
  const Element application =
      Element::adopt(atspi_accessible_get_application(element.get(), error.out()));
  if (error || !application) {
    return {};
  }
  return atspi::takeString(atspi_accessible_get_toolkit_name(application.get(), error.out()));
}

} // namespace

bool insertionTookEffect(const FieldSnapshot& before, const FieldSnapshot& after,
                         const std::optional<std::string>& expectedValue) {
  if (before.value && after.value) {
    return (expectedValue && *after.value == *expectedValue) || *after.value != *before.value;
  }
  if (!before.characterCount || !after.characterCount) {
    return true;
  }
  return after.characterCount != before.characterCount || after.caret != before.caret ||
         after.selection != before.selection;
}

AtspiTextInsertion::AtspiTextInsertion(AtspiAccessibility& accessibility)
    : accessibility_(accessibility) {}

bool AtspiTextInsertion::insertViaAccessibility(std::string_view requested) {
  // libatspi hands the text over as a C string, which a NUL would end early: NULs are dropped,
  // as typing drops them, so that the length given matches the bytes handed over.
  std::string utf8(requested);
  std::erase(utf8, '\0');
  const Element element = accessibility_.focusedAtspiElement();
  if (!element) {
    return false;
  }
  const auto editable =
      Ref<AtspiEditableText>::adopt(atspi_accessible_get_editable_text_iface(element.get()));
  const auto text = Ref<AtspiText>::adopt(atspi_accessible_get_text_iface(element.get()));
  const auto states = Ref<AtspiStateSet>::adopt(atspi_accessible_get_state_set(element.get()));
  // Some toolkits (Qt among them) carry out edits on read-only fields: only fields that say
  // they are editable take text.
  if (!editable || !text || !states ||
      !atspi_state_set_contains(states.get(), ATSPI_STATE_EDITABLE)) {
    return false;
  }
  const atspi::ToolkitUnits units = atspi::toolkitUnits(toolkitOf(element));
  const FieldSnapshot before = snapshot(text.get());
  int start = 0;
  int end = 0;
  if (before.selection) {
    std::tie(start, end) = *before.selection;
  } else if (before.caret) {
    start = end = *before.caret;
  } else {
    return false;
  }

  Error error;
  if (end > start) {
    atspi_editable_text_delete_text(editable.get(), start, end, error.out());
    if (error) {
      return false;
    }
  }
  const auto insertLength = static_cast<gint>(atspi::lengthIn(units.insertLength, utf8));
  if (!atspi_editable_text_insert_text(editable.get(), start, utf8.c_str(), insertLength,
                                       error.out()) ||
      error) {
    return false;
  }
  // Qt's line edits leave the caret at the end of the whole text; put it after the insertion as
  // typing would.
  const auto caretAfter = start + static_cast<int>(atspi::lengthIn(units.offsets, utf8));
  atspi_text_set_caret_offset(text.get(), caretAfter, error.out());

  const FieldSnapshot after = snapshot(text.get());
  return insertionTookEffect(before, after,
                             expectedValue(before.value, units.offsets, start, end, utf8));
}

std::optional<FieldWatch> AtspiTextInsertion::watchTyping(std::string_view typedText) {
  const Element element = accessibility_.focusedAtspiElement();
  if (!element) {
    return std::nullopt;
  }
  Error error;
  // A password field shows something other than what was typed.
  if (atspi_accessible_get_role(element.get(), error.out()) == ATSPI_ROLE_PASSWORD_TEXT || error) {
    return std::nullopt;
  }
  const auto text = Ref<AtspiText>::adopt(atspi_accessible_get_text_iface(element.get()));
  if (!text) {
    return std::nullopt;
  }
  const FieldSnapshot before = snapshot(text.get());
  std::pair<int, int> replaced;
  if (before.selection) {
    replaced = *before.selection;
  } else if (before.caret) {
    replaced = {*before.caret, *before.caret};
  } else {
    return std::nullopt;
  }
  const atspi::ToolkitUnits units = atspi::toolkitUnits(toolkitOf(element));
  auto expected =
      expectedValue(before.value, units.offsets, replaced.first, replaced.second, typedText);
  if (!expected) {
    return std::nullopt;
  }
  return FieldWatch{[text] { return valueOf(text.get()); }, std::move(*expected)};
}

std::optional<int> AtspiTextInsertion::characterCount() {
  const Element element = accessibility_.focusedAtspiElement();
  if (!element) {
    return std::nullopt;
  }
  const auto text = Ref<AtspiText>::adopt(atspi_accessible_get_text_iface(element.get()));
  if (!text) {
    return std::nullopt;
  }
  Error error;
  const int count = atspi_text_get_character_count(text.get(), error.out());
  if (error || count < 0) {
    return std::nullopt;
  }
  return count;
}

} // namespace quillon
