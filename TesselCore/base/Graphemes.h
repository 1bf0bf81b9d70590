#pragma once
// User-perceived characters: extended grapheme clusters of UTF-8 text, found with ICU.
// Every count, position and cut here is in clusters; byte offsets are named as such.
// ASCII and kana-only text take a fast path that never touches ICU. Should ICU fail to give
// its iterator (or the text exceed 2 GiB), every scalar is a cluster except CR LF (Text.h).

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace tessel {

// Steps over the cluster boundaries of a text, forwards and backwards, without listing them: for
// walks over long texts. Several cursors may be in use at once on a thread; each is used on the
// thread that made it and must not outlive its text.
class GraphemeCursor {
public:
  enum class Start { front, back };

  // A cursor at offset 0, or at text.size() for Start::back.
  explicit GraphemeCursor(std::string_view text, Start start = Start::front);
  GraphemeCursor(GraphemeCursor&&) noexcept;
  ~GraphemeCursor();
  GraphemeCursor& operator=(const GraphemeCursor&) = delete;

  // Another cursor over the same text, at its start or end, made without reading the text
  // again (a new cursor reads it once to choose how to walk).
  GraphemeCursor twin(Start start) const;

  // Moves to the next boundary; false, not moving, at the end of the text.
  bool next();
  // Moves to the previous boundary; false, not moving, at the start.
  bool previous();
  // Byte offset of the boundary the cursor is at.
  std::size_t offset() const { return offset_; }

private:
  class Walk;
  GraphemeCursor(std::unique_ptr<Walk> walk, Start start);

  std::unique_ptr<Walk> walk_;
  std::size_t offset_;
};

// Number of grapheme clusters ("characters") in the text. CR LF counts as one.
std::size_t graphemeCount(std::string_view text);

// Byte offsets of every cluster boundary, from 0 to text.size() inclusive.
std::vector<std::size_t> graphemeBoundaries(std::string_view text);

// The clusters of the text, in order, as views into it.
std::vector<std::string_view> graphemes(std::string_view text);

// The first `count` clusters (the whole text when it has fewer).
std::string_view firstGraphemes(std::string_view text, std::size_t count);

// The last `count` clusters (the whole text when it has fewer).
std::string_view lastGraphemes(std::string_view text, std::size_t count);

// Clusters [from, to), both clamped to the cluster count; empty when from >= to.
std::string_view graphemeSlice(std::string_view text, std::size_t from, std::size_t to);

// Byte offset where cluster `index` starts, clamped to text.size().
std::size_t byteOffsetOfGrapheme(std::string_view text, std::size_t index);

// True when the byte offset falls on a cluster boundary (0 and text.size() always do, offsets
// past the end never do).
bool isGraphemeBoundary(std::string_view text, std::size_t byteOffset);

} // namespace tessel
