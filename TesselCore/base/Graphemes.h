#pragma once
// User-perceived characters: extended grapheme clusters of UTF-8 text, found with ICU.
// Every count, position and cut here is in clusters; byte offsets are named as such.
// ASCII and kana-only text take a fast path that never touches ICU. Should ICU fail to give
// its iterator (or the text exceed 2 GiB), every scalar is a cluster except CR LF.

#include <cstddef>
#include <string_view>
#include <vector>

namespace tessel {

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
