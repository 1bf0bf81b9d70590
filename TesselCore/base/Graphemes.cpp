#include "TesselCore/base/Graphemes.h"

#include "TesselCore/base/IcuText.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/utext.h>

namespace tessel {
namespace {

using detail::isStandaloneKana;
using detail::nextScalar;

// The cluster count of text made only of ASCII and standalone kana, where every scalar is a
// cluster except CR LF; nullopt for any other text (including ill-formed UTF-8).
std::optional<std::size_t> fastCount(std::string_view text) {
  std::size_t count = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const UChar32 c = nextScalar(text, i);
    if (c == '\r' && i < text.size() && text[i] == '\n') {
      ++i;
    } else if (c < 0 || (c >= 0x80 && !isStandaloneKana(c))) {
      return std::nullopt;
    }
    ++count;
  }
  return count;
}

// The boundary after the scalar at `i` when every scalar is a cluster except CR LF.
std::size_t nextScalarBoundary(std::string_view text, std::size_t i) {
  const bool carriageReturn = text[i] == '\r';
  nextScalar(text, i);
  if (carriageReturn && i < text.size() && text[i] == '\n') {
    ++i;
  }
  return i;
}

struct CharacterBreaks {
  static constexpr std::string_view name = "the character break iterator";
  static icu::BreakIterator* make(UErrorCode& status) {
    return icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status);
  }
};

// Iterators keep per-text state, so each walk borrows one of its thread's iterators and hands
// it back when done; a thread keeps as many as it ever had walks at once (usually one or two).
thread_local std::vector<std::unique_ptr<icu::BreakIterator>> idleIterators;

std::unique_ptr<icu::BreakIterator> borrowIterator() {
  if (!idleIterators.empty()) {
    auto iterator = std::move(idleIterators.back());
    idleIterators.pop_back();
    return iterator;
  }
  return detail::icuClone<CharacterBreaks>();
}

void giveBack(std::unique_ptr<icu::BreakIterator> iterator) {
  if (iterator != nullptr) {
    idleIterators.push_back(std::move(iterator));
  }
}

// The start of the scalar that ends at byte `i` (i > 0), as nextScalar would have found it.
std::size_t previousScalarStart(std::string_view text, std::size_t i) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  U8_BACK_1(bytes, 0, i);
  return i;
}

// The boundary before the scalar that ends at `i` when every scalar is a cluster except CR LF.
std::size_t previousScalarBoundary(std::string_view text, std::size_t i) {
  const bool lineFeed = text[i - 1] == '\n';
  i = previousScalarStart(text, i);
  if (lineFeed && i > 0 && text[i - 1] == '\r') {
    --i;
  }
  return i;
}

// Cluster boundaries of one text, walked in either direction from 0.
// ASCII-and-kana text is stepped scalar by scalar without ICU; so is any text when ICU cannot
// give an iterator, which is the fallback: each scalar (CR LF together) is then a cluster.
class BoundaryWalk {
public:
  enum class Stepping { scalars, icu };

  explicit BoundaryWalk(std::string_view text) : BoundaryWalk(text, steppingFor(text)) {}

  // A walk that steps as told: for another walk over a text whose stepping is known.
  BoundaryWalk(std::string_view text, Stepping stepping) : text_(text) {
    if (stepping == Stepping::scalars) {
      return;
    }
    auto iterator = borrowIterator();
    if (iterator == nullptr) {
      return;
    }
    // A UTF-8 UText makes the iterator's offsets byte offsets into `text`. The iterator keeps
    // its own shallow clone of the UText, so this one may be closed before the iterator is
    // used again.
    UErrorCode status = U_ZERO_ERROR;
    utext_openUTF8(&utext_, text.data(), static_cast<std::int64_t>(text.size()), &status);
    iterator->setText(&utext_, status);
    if (U_SUCCESS(status)) {
      iterator_ = std::move(iterator);
    } else {
      giveBack(std::move(iterator));
    }
  }
  ~BoundaryWalk() {
    giveBack(std::move(iterator_));
    utext_close(&utext_);
  }
  BoundaryWalk(const BoundaryWalk&) = delete;
  BoundaryWalk& operator=(const BoundaryWalk&) = delete;

  static Stepping steppingFor(std::string_view text) {
    return text.empty() || fastCount(text) || !detail::fitsIcu(text) ? Stepping::scalars
                                                                     : Stepping::icu;
  }
  // How this walk steps: scalars also when ICU could not give it an iterator.
  Stepping stepping() const { return iterator_ == nullptr ? Stepping::scalars : Stepping::icu; }
  std::string_view text() const { return text_; }

  // The next boundary, or nullopt once text.size() has been returned.
  std::optional<std::size_t> next() {
    if (position_ >= text_.size()) {
      return std::nullopt;
    }
    if (iterator_ == nullptr) {
      position_ = nextScalarBoundary(text_, position_);
    } else {
      const std::int32_t boundary = iterator_->next();
      position_ =
          boundary == icu::BreakIterator::DONE ? text_.size() : static_cast<std::size_t>(boundary);
    }
    return position_;
  }

  // The boundary before the current one, or nullopt at 0.
  std::optional<std::size_t> previous() {
    if (position_ == 0) {
      return std::nullopt;
    }
    if (iterator_ == nullptr) {
      position_ = previousScalarBoundary(text_, position_);
    } else {
      const std::int32_t boundary = iterator_->previous();
      position_ = boundary == icu::BreakIterator::DONE ? 0 : static_cast<std::size_t>(boundary);
    }
    return position_;
  }

  // Moves to the end of the text without visiting the boundaries before it; returns its size.
  std::size_t toLast() {
    if (iterator_ != nullptr) {
      iterator_->last();
    }
    position_ = text_.size();
    return position_;
  }

  // Whether an offset inside the text (0 < offset < size) is a boundary. Moves the walk.
  bool isInnerBoundary(std::size_t offset) {
    if (iterator_ != nullptr) {
      return iterator_->isBoundary(static_cast<std::int32_t>(offset));
    }
    for (auto boundary = next(); boundary && *boundary <= offset; boundary = next()) {
      if (*boundary == offset) {
        return true;
      }
    }
    return false;
  }

private:
  std::string_view text_;
  UText utext_ = UTEXT_INITIALIZER;
  std::unique_ptr<icu::BreakIterator> iterator_;
  std::size_t position_ = 0;
};

} // namespace

std::size_t graphemeCount(std::string_view text) {
  if (const auto count = fastCount(text)) {
    return *count;
  }
  std::size_t count = 0;
  BoundaryWalk walk(text);
  while (walk.next()) {
    ++count;
  }
  return count;
}

std::vector<std::size_t> graphemeBoundaries(std::string_view text) {
  std::vector<std::size_t> boundaries{0};
  BoundaryWalk walk(text);
  while (const auto boundary = walk.next()) {
    boundaries.push_back(*boundary);
  }
  return boundaries;
}

std::vector<std::string_view> graphemes(std::string_view text) {
  const auto boundaries = graphemeBoundaries(text);
  std::vector<std::string_view> clusters;
  clusters.reserve(boundaries.size() - 1);
  for (std::size_t i = 1; i < boundaries.size(); ++i) {
    clusters.push_back(text.substr(boundaries[i - 1], boundaries[i] - boundaries[i - 1]));
  }
  return clusters;
}

std::string_view firstGraphemes(std::string_view text, std::size_t count) {
  return text.substr(0, byteOffsetOfGrapheme(text, count));
}

std::string_view lastGraphemes(std::string_view text, std::size_t count) {
  const auto boundaries = graphemeBoundaries(text);
  const std::size_t total = boundaries.size() - 1;
  return count >= total ? text : text.substr(boundaries[total - count]);
}

std::string_view graphemeSlice(std::string_view text, std::size_t from, std::size_t to) {
  const auto boundaries = graphemeBoundaries(text);
  const std::size_t total = boundaries.size() - 1;
  from = std::min(from, total);
  to = std::min(to, total);
  if (from >= to) {
    return text.substr(boundaries[from], 0);
  }
  return text.substr(boundaries[from], boundaries[to] - boundaries[from]);
}

std::size_t byteOffsetOfGrapheme(std::string_view text, std::size_t index) {
  std::size_t offset = 0;
  BoundaryWalk walk(text);
  for (std::size_t i = 0; i < index; ++i) {
    const auto boundary = walk.next();
    if (!boundary) {
      break;
    }
    offset = *boundary;
  }
  return offset;
}

bool isGraphemeBoundary(std::string_view text, std::size_t byteOffset) {
  if (byteOffset == 0 || byteOffset == text.size()) {
    return true;
  }
  if (byteOffset > text.size()) {
    return false;
  }
  return BoundaryWalk(text).isInnerBoundary(byteOffset);
}

class GraphemeCursor::Walk : public BoundaryWalk {
  using BoundaryWalk::BoundaryWalk;
};

GraphemeCursor::GraphemeCursor(std::string_view text, Start start)
    : GraphemeCursor(std::make_unique<Walk>(text), start) {}

GraphemeCursor::GraphemeCursor(std::unique_ptr<Walk> walk, Start start)
    : walk_(std::move(walk)), offset_(start == Start::back ? walk_->toLast() : 0) {}

GraphemeCursor::GraphemeCursor(GraphemeCursor&&) noexcept = default;
GraphemeCursor::~GraphemeCursor() = default;

GraphemeCursor GraphemeCursor::twin(Start start) const {
  return GraphemeCursor(std::make_unique<Walk>(walk_->text(), walk_->stepping()), start);
}

bool GraphemeCursor::next() {
  const auto boundary = walk_->next();
  if (boundary) {
    offset_ = *boundary;
  }
  return boundary.has_value();
}

bool GraphemeCursor::previous() {
  const auto boundary = walk_->previous();
  if (boundary) {
    offset_ = *boundary;
  }
  return boundary.has_value();
}

} // namespace tessel
