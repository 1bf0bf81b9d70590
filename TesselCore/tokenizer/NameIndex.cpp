#include "TesselCore/tokenizer/NameIndex.h"

#include "TesselCore/base/IcuText.h"
#include "TesselCore/base/Scalars.h"
#include "TesselCore/tokenizer/GuardedBytes.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace tessel {
namespace {

constexpr char tab = '\t';
constexpr char lineFeed = '\n';

// Words found in one guarded read.
constexpr std::size_t spanBatch = 16;
// Room on the stack for the words of one read, so that a lookup whose words fit takes them in
// the same read; longer ones are copied in a second read into strings made for them.
constexpr std::size_t copyRoom = 1024;

struct Span {
  std::size_t offset = 0;
  std::size_t length = 0;
};

enum class Order { less, equal, greater };

// The reading of the line at `line` (up to its first tab or line feed) against the key, as
// unsigned bytes; a reading that is a prefix of the key is less, one the key is a prefix of
// is greater.
Order compareLine(std::string_view bytes, std::size_t line, std::string_view key) {
  for (std::size_t i = 0;; ++i) {
    const std::size_t at = line + i;
    if (at >= bytes.size() || bytes[at] == tab || bytes[at] == lineFeed) {
      return i == key.size() ? Order::equal : Order::less;
    }
    if (i >= key.size()) {
      return Order::greater;
    }
    const auto byte = static_cast<unsigned char>(bytes[at]);
    const auto keyByte = static_cast<unsigned char>(key[i]);
    if (byte != keyByte) {
      return byte < keyByte ? Order::less : Order::greater;
    }
  }
}

// Start of the line that holds `offset`: just after the line feed before it, or 0.
std::size_t lineStart(std::string_view bytes, std::size_t offset) {
  const void* const found = memrchr(bytes.data(), lineFeed, offset);
  return found == nullptr
             ? 0
             : static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data()) + 1;
}

// Offset of the line feed that ends the line at `line`, or the size when the last line has none.
std::size_t lineEnd(std::string_view bytes, std::size_t line) {
  const void* const found = std::memchr(bytes.data() + line, lineFeed, bytes.size() - line);
  return found == nullptr
             ? bytes.size()
             : static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data());
}

// The first line whose reading is not less than the key (or the size).
std::size_t lowerBound(std::string_view bytes, std::string_view key) {
  std::size_t lo = 0;
  std::size_t hi = bytes.size();
  while (lo < hi) {
    const std::size_t probe = lo + (hi - lo) / 2;
    // The next probe lies about halfway to either side; fetching both while this line is
    // compared hides most of the memory latency of a large file. A prefetch never faults.
    __builtin_prefetch(bytes.data() + lo + (probe - lo) / 2);
    __builtin_prefetch(bytes.data() + probe + (hi - probe) / 2);
    const std::size_t middle = lineStart(bytes, probe);
    if (compareLine(bytes, middle, key) == Order::less) {
      lo = std::min(lineEnd(bytes, middle) + 1, bytes.size());
    } else {
      hi = middle;
    }
  }
  return lo;
}

// Walks the lines equal to the key from a cursor, notes where their non-empty words lie and
// copies them onto the stack while they fit.
struct WordWalk {
  std::string_view bytes;
  std::string_view key;
  std::size_t cursor = 0; // the next line to look at
  bool ended = false;     // no further line has the key
  std::array<Span, spanBatch> spans{};
  std::size_t spanCount = 0;
  std::array<char, copyRoom> copy{};
  std::size_t copyUsed = 0;
  bool copiedAll = true; // every noted word is in `copy`, one after the other

  void collect(std::size_t wanted) {
    spanCount = 0;
    copyUsed = 0;
    copiedAll = true;
    const std::size_t limit = std::min(wanted, spans.size());
    while (spanCount < limit) {
      if (cursor >= bytes.size() || compareLine(bytes, cursor, key) != Order::equal) {
        ended = true;
        return;
      }
      const std::size_t end = lineEnd(bytes, cursor);
      // The reading equals the key, so the line goes on with a tab or ends here.
      const std::size_t wordStart = cursor + key.size() + 1;
      if (cursor + key.size() < end && wordStart < end) {
        const Span span{wordStart, end - wordStart};
        spans[spanCount++] = span;
        if (copiedAll && span.length <= copy.size() - copyUsed) {
          std::memcpy(copy.data() + copyUsed, bytes.data() + span.offset, span.length);
          copyUsed += span.length;
        } else {
          copiedAll = false;
        }
      }
      cursor = end + 1;
    }
  }
};

} // namespace

std::optional<NameIndex> NameIndex::open(const std::filesystem::path& path) {
  auto bytes = GuardedBytes::map(path);
  if (!bytes) {
    return std::nullopt;
  }
  return NameIndex(std::move(bytes));
}

NameIndex::NameIndex(std::string text)
    : bytes_(std::make_shared<const GuardedBytes>(std::move(text))) {}

NameIndex::NameIndex(std::shared_ptr<const GuardedBytes> bytes) : bytes_(std::move(bytes)) {}

std::vector<std::string> NameIndex::words(std::string_view reading, int max) const {
  if (reading.empty() || max < 1 || !bytes_ || bytes_->view().empty()) {
    return {};
  }
  const auto wanted = static_cast<std::size_t>(max);
  WordWalk walk{.bytes = bytes_->view(), .key = reading};
  if (!bytes_->read([&] {
        walk.cursor = lowerBound(walk.bytes, walk.key);
        walk.collect(wanted);
      })) {
    return {};
  }
  std::vector<std::string> found;
  while (walk.spanCount > 0) {
    const std::size_t first = found.size();
    if (walk.copiedAll) {
      std::size_t offset = 0;
      for (std::size_t i = 0; i < walk.spanCount; ++i) {
        found.emplace_back(walk.copy.data() + offset, walk.spans[i].length);
        offset += walk.spans[i].length;
      }
    } else {
      // Room for the words is made outside the guard; the guarded read only copies into it.
      for (std::size_t i = 0; i < walk.spanCount; ++i) {
        found.emplace_back(walk.spans[i].length, '\0');
      }
      if (!bytes_->read([&] {
            for (std::size_t i = 0; i < walk.spanCount; ++i) {
              std::memcpy(found[first + i].data(), walk.bytes.data() + walk.spans[i].offset,
                          walk.spans[i].length);
            }
          })) {
        return {};
      }
    }
    found.erase(std::remove_if(found.begin() + static_cast<std::ptrdiff_t>(first), found.end(),
                               [](const std::string& word) { return !isWellFormedUtf8(word); }),
                found.end());
    if (found.size() >= wanted || walk.ended) {
      break;
    }
    if (!bytes_->read([&] { walk.collect(wanted - found.size()); })) {
      return {};
    }
  }
  return found;
}

} // namespace tessel
