#pragma once
// What a text field's reports of its insertions say about the keys typed into it. Pure: the
// accessibility adapter (AtspiKeyEcho) feeds it the insertions the field reported, the typing
// routes learn from it which keys the field has handled.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace quillon {

// Follows one typed text: each key puts one scalar of it into the field, the first at `start`.
// A reported insertion confirms the keys whose characters it holds at their places; a toolkit
// may report several keys in one insertion, so keys are matched by offset and content, never
// by counting reports. An insertion elsewhere (before the text, past it, inside a key's
// character, or another character anywhere but in the place of the next key) is someone else's
// and is ignored.
//
// Offsets count scalars, as AT-SPI says, or UTF-16 units, as Qt's bridge does; they differ only
// after a scalar outside the Basic Multilingual Plane, and an insertion is placed by whichever
// count puts its first character where it belongs.
class FieldEcho {
public:
  FieldEcho(std::string_view typed, std::size_t start);

  // An insertion the field reported: `text` (UTF-8) at `offset`.
  void inserted(std::size_t offset, std::string_view text);

  // One past the last key that reached the field: the field has handled every key before it (a
  // client handles its keys in order). 0 before any.
  std::size_t handled() const { return handled_; }
  // The first key whose place the field filled with another character; absent while none.
  std::optional<std::size_t> wrongKey() const { return wrongKey_; }
  std::size_t size() const { return scalars_.size(); }

private:
  // The key whose character starts at the offset in one of the counts.
  std::optional<std::size_t> keyAt(std::size_t offset, std::size_t count) const;
  void noteWrong(std::size_t key);

  std::vector<char32_t> scalars_;
  // Each key's offset, and the end's, counted in scalars and in UTF-16 units.
  std::array<std::vector<std::size_t>, 2> offsets_;
  std::size_t handled_ = 0;
  std::optional<std::size_t> wrongKey_;
};

} // namespace quillon
