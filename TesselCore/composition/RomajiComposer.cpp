#include "TesselCore/composition/RomajiComposer.h"

#include <cstdint>
#include <utility>

#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/CaseMapping.h"
#include "TesselCore/base/Graphemes.h"

namespace tessel {

namespace {

std::int64_t characterCount(std::string_view text) {
  return static_cast<std::int64_t>(graphemeCount(text));
}

// The text without its last character.
std::string dropLast(std::string_view text) {
  const std::size_t count = graphemeCount(text);
  return std::string(firstGraphemes(text, count == 0 ? 0 : count - 1));
}

} // namespace

RomajiComposer::RomajiComposer(std::shared_ptr<CompositionManager> composition)
    : composition_(std::move(composition)) {}

void RomajiComposer::reset() {
  segments_.clear();
  pending_.clear();
}

void RomajiComposer::reconcile() {
  if (!composition_) {
    reset();
    return;
  }
  const std::string& reading = composition_->reading();
  if (!composition_->isPlainReading() || !hasSuffix(reading, pending_)) {
    reset();
    return;
  }
  // What the segments from index i on wrote, followed by the pending letters, is the tail of
  // `written` from starts[i]; keep the longest run of newest segments that still stands there.
  std::string written;
  std::vector<std::size_t> starts;
  starts.reserve(segments_.size());
  for (const RomajiConverter::Segment& segment : segments_) {
    starts.push_back(written.size());
    written += segment.kana;
  }
  written += pending_;
  std::size_t first = 0;
  while (first < segments_.size() &&
         !hasSuffix(reading, std::string_view(written).substr(starts[first]))) {
    ++first;
  }
  segments_.erase(segments_.begin(), segments_.begin() + static_cast<std::ptrdiff_t>(first));
}

void RomajiComposer::append(std::vector<RomajiConverter::Segment> added) {
  for (RomajiConverter::Segment& segment : added) {
    segments_.push_back(std::move(segment));
  }
  if (segments_.size() > segmentLimit) {
    segments_.erase(segments_.begin(), segments_.end() - static_cast<std::ptrdiff_t>(segmentLimit));
  }
}

// The composer's own state is settled before the reading changes: the manager's hooks may call
// back into the composer, or drop it, while the edit runs.
void RomajiComposer::type(std::string_view text) {
  reconcile();
  if (!composition_ || text.empty()) {
    return;
  }
  const std::shared_ptr<CompositionManager> composition = composition_;
  if (lowercased(text) != text) {
    // Upper-case letters stand as typed; pending letters already stand in the reading.
    std::vector<RomajiConverter::Segment> added;
    if (!pending_.empty()) {
      added.push_back({pending_, pending_});
    }
    added.push_back({std::string(text), std::string(text)});
    pending_.clear();
    append(std::move(added));
    composition->replaceTail(0, text);
    return;
  }
  const std::int64_t replaced = characterCount(pending_);
  RomajiConverter::Conversion conversion = RomajiConverter::convert(pending_ + std::string(text));
  std::string written;
  for (const RomajiConverter::Segment& segment : conversion.segments) {
    written += segment.kana;
  }
  written += conversion.rest;
  pending_ = std::move(conversion.rest);
  append(std::move(conversion.segments));
  composition->replaceTail(replaced, written);
}

bool RomajiComposer::deleteBackward() {
  reconcile();
  if (!composition_) {
    return false;
  }
  const std::shared_ptr<CompositionManager> composition = composition_;
  if (!pending_.empty()) {
    pending_ = dropLast(pending_);
    composition->replaceTail(1, "");
    return true;
  }
  if (segments_.empty()) {
    return false;
  }
  const RomajiConverter::Segment last = std::move(segments_.back());
  segments_.pop_back();
  pending_ = dropLast(last.latin);
  const std::string letters = pending_;
  composition->replaceTail(characterCount(last.kana), letters);
  return true;
}

} // namespace tessel
