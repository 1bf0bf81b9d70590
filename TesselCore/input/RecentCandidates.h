#pragma once
// A small least-recently-stored cache from a candidate, identified by its text and reading
// count, to a value of the user's choosing. Texts are keyed by their NFC form. A value type:
// copies share nothing.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "TesselCore/base/Canonical.h"

namespace tessel {

template <class Value> class RecentCandidates {
public:
  // An empty cache keeping at most `limit` entries; a negative limit counts as 0.
  explicit RecentCandidates(std::int64_t limit) : limit_(limit < 0 ? 0 : limit) {}

  RecentCandidates(const RecentCandidates& other) : limit_(other.limit_), order_(other.order_) {
    index();
  }
  RecentCandidates& operator=(const RecentCandidates& other) {
    RecentCandidates copy(other);
    std::swap(*this, copy);
    return *this;
  }
  // Moving a list keeps its iterators valid, so the index moves along.
  RecentCandidates(RecentCandidates&&) noexcept = default;
  RecentCandidates& operator=(RecentCandidates&&) noexcept = default;

  std::int64_t limit() const { return limit_; }

  // The number of stored entries.
  std::size_t count() const { return order_.size(); }

  // Stores the value under (text, readingCount), replacing an earlier one; the entry becomes
  // the newest, and the oldest beyond the limit are dropped.
  void remember(Value value, std::string_view text, std::int64_t readingCount) {
    Key key{nfcKey(text), readingCount};
    if (const auto found = positions_.find(key); found != positions_.end()) {
      order_.erase(found->second);
      positions_.erase(found);
    }
    order_.push_back({key, std::move(value)});
    positions_.emplace(std::move(key), std::prev(order_.end()));
    while (order_.size() > static_cast<std::uint64_t>(limit_)) {
      positions_.erase(order_.front().key);
      order_.pop_front();
    }
  }

  // The stored value, or nothing. Reading does not make an entry newer.
  std::optional<Value> value(std::string_view text, std::int64_t readingCount) const {
    const auto found = positions_.find(Key{nfcKey(text), readingCount});
    if (found == positions_.end()) {
      return std::nullopt;
    }
    return found->second->value;
  }

private:
  struct Key {
    std::string text;
    std::int64_t readingCount = 0;

    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const {
      const std::size_t textHash = std::hash<std::string>{}(key.text);
      return textHash ^ (std::hash<std::int64_t>{}(key.readingCount) + 0x9e3779b97f4a7c15ULL +
                         (textHash << 6) + (textHash >> 2));
    }
  };
  struct Entry {
    Key key;
    Value value;
  };
  using Order = std::list<Entry>;

  void index() {
    positions_.clear();
    for (auto entry = order_.begin(); entry != order_.end(); ++entry) {
      positions_.emplace(entry->key, entry);
    }
  }

  std::int64_t limit_;
  Order order_; // oldest first
  std::unordered_map<Key, typename Order::iterator, KeyHash> positions_;
};

} // namespace tessel
