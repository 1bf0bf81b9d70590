/*
 * Keeps recognised pieces sorted by start and hands their text out once. apply clears what a
 * result may replace, inserts the result if nothing still overlaps it, then promotes pieces the
 * finalisation point has passed. The queries and takes filter that list and build text through
 * joined. Taken pieces stay in the list with a flag, so they keep blocking later results for the
 * same span.
 */
#include "TesselCore/voice/TranscriptStore.h"

#include <algorithm>

#include "TesselCore/base/Graphemes.h"
#include "TesselCore/voice/VoiceLink.h"

namespace tessel {
namespace {

using Piece = TranscriptStore::Piece;

// Strict on both sides, so [0, 1) and [1, 2) do not overlap, and an empty span at 3 does not
// overlap another at 3.
bool overlaps(const Piece& piece, double start, double end) {
  return piece.start < end && start < piece.end;
}

// Joins the selected pieces in order by VoiceLink's rule. The rule looks at the last character
// of the text built so far; rather than walk the whole text for it at every piece, it looks at
// the text from the start of the last piece appended, reaching back one piece at a time while
// that stretch holds a single character (which may have begun in an earlier piece).
template <class Select>
std::string joined(const std::vector<Piece>& pieces, bool english, Select select) {
  std::string text;
  std::vector<std::size_t> pieceStarts; // byte offsets in `text`, English only
  for (const auto& piece : pieces) {
    if (!select(piece) || piece.text.empty()) {
      continue;
    }
    if (english && !text.empty()) {
      std::size_t from = pieceStarts.size();
      std::string_view tail;
      // `text` is not empty here, so at least one start is recorded and the first decrement cannot
      // wrap. With "a" and then a lone combining mark, the tail is first the mark alone, one
      // character; stepping back to "a" shows that the mark sits on the joining space.
      do {
        --from;
        tail = std::string_view(text).substr(pieceStarts[from]);
      } while (from > 0 && graphemeCount(tail) < 2);
      if (VoiceLink::joinsWithSpace(tail, piece.text, true)) {
        text.push_back(' ');
      }
    }
    if (english) {
      // Recorded after any joining space, so a tail begins with the piece's own text.
      pieceStarts.push_back(text.size());
    }
    text.append(piece.text);
  }
  return text;
}

bool untaken(const Piece& piece) {
  return !piece.taken;
}

} // namespace

void TranscriptStore::apply(double start, double end, double finalizationTime,
                            std::string_view text) {
  // Judged by this call's time, not finalizedThrough_. A NaN time makes the result provisional and
  // also leaves finalizedThrough_ unchanged below.
  const bool isFinal = end <= finalizationTime;
  std::erase_if(pieces_, [&](const Piece& piece) {
    return !piece.taken && overlaps(piece, start, end) && (!piece.isFinal || isFinal);
  });
  // Must follow the erase, or the pieces being revised would block their own revision. What still
  // overlaps now is taken, or final against a provisional result.
  const bool blocked = std::any_of(pieces_.begin(), pieces_.end(),
                                   [&](const Piece& piece) { return overlaps(piece, start, end); });
  if (!blocked && !text.empty()) {
    // Inserting before the first strictly greater start puts a new piece behind those with an
    // equal start. With starts 1, 3, 5, a new 3 goes just before the 5. earliestUntaken relies on
    // this order.
    const auto after = std::find_if(pieces_.begin(), pieces_.end(),
                                    [&](const Piece& piece) { return piece.start > start; });
    pieces_.insert(after, Piece{start, end, std::string(text), isFinal, false});
  }
  if (finalizationTime > finalizedThrough_) {
    finalizedThrough_ = finalizationTime;
  }
  for (auto& piece : pieces_) {
    if (!piece.isFinal && piece.end <= finalizedThrough_) {
      piece.isFinal = true;
    }
  }
}

std::string TranscriptStore::finals() const {
  return joined(pieces_, english,
                [](const Piece& piece) { return untaken(piece) && piece.isFinal; });
}

std::string TranscriptStore::volatile_() const {
  return joined(pieces_, english,
                [](const Piece& piece) { return untaken(piece) && !piece.isFinal; });
}

std::string TranscriptStore::all() const {
  return joined(pieces_, english, untaken);
}

bool TranscriptStore::hasVolatile() const {
  return std::any_of(pieces_.begin(), pieces_.end(),
                     [](const Piece& piece) { return untaken(piece) && !piece.isFinal; });
}

bool TranscriptStore::hasVolatile(double before) const {
  return std::any_of(pieces_.begin(), pieces_.end(), [&](const Piece& piece) {
    return untaken(piece) && !piece.isFinal && piece.start < before;
  });
}

bool TranscriptStore::hasUntaken(double before) const {
  return std::any_of(pieces_.begin(), pieces_.end(),
                     [&](const Piece& piece) { return untaken(piece) && piece.start < before; });
}

std::optional<double> TranscriptStore::earliestUntaken() const {
  const auto found = std::find_if(pieces_.begin(), pieces_.end(), untaken);
  return found == pieces_.end() ? std::nullopt : std::optional(found->start);
}

std::string TranscriptStore::takeFinals(double through) {
  // One predicate both picks the text and sets the flags, so what is returned is exactly what is
  // marked. Only the start is compared with the cut: a piece from 1 to 3 is taken whole at cut 2.
  const auto selected = [&](const Piece& piece) {
    return untaken(piece) && piece.isFinal && piece.start < through;
  };
  std::string text = joined(pieces_, english, selected);
  for (auto& piece : pieces_) {
    if (selected(piece)) {
      piece.taken = true;
    }
  }
  return text;
}

TranscriptStore::Taken TranscriptStore::takeFinalsRanged(double through) {
  // Read before the take, which would otherwise move it past the pieces being handed out.
  const auto start = earliestUntaken();
  std::string text = takeFinals(through);
  return {std::move(text), start, hasUntaken(through)};
}

std::string TranscriptStore::takeAll() {
  std::string text = all();
  for (auto& piece : pieces_) {
    piece.taken = true;
    // Setting this as well keeps the promotion loop in apply and hasVolatile from treating
    // handed-out text as open.
    piece.isFinal = true;
  }
  return text;
}

TranscriptStore::Taken TranscriptStore::takeAllRanged() {
  const auto start = earliestUntaken();
  std::string text = takeAll();
  return {std::move(text), start, false};
}

} // namespace tessel
