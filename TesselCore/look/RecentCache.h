#pragma once
// A small least-recently-used cache of computed values (such as rendered previews) by key,
// keeping at most `limit` of them.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace tessel {

template <class K, class V, class Hash = std::hash<K>> class RecentCache {
public:
  // Keeps at most `limit` values; a limit below 1 keeps one.
  explicit RecentCache(std::int64_t limit)
      : limit_(static_cast<std::size_t>(std::max<std::int64_t>(limit, 1))) {}

  std::size_t limit() const { return limit_; }
  // The number of cached values.
  std::size_t count() const { return values_.size(); }
  const std::unordered_map<K, V, Hash>& values() const { return values_; }
  // The keys from least to most recently used, each once.
  const std::vector<K>& order() const { return order_; }

  // The value under the key, which becomes the most recently used; absent, changing nothing,
  // when there is none.
  std::optional<V> get(const K& key) {
    const auto found = values_.find(key);
    if (found == values_.end()) {
      return std::nullopt;
    }
    use(key);
    return found->second;
  }

  // Stores the value under the key as the most recently used, then drops the least recently
  // used values beyond the limit.
  void set(V value, const K& key) {
    values_.insert_or_assign(key, std::move(value));
    use(key);
    while (order_.size() > limit_) {
      values_.erase(order_.front());
      order_.erase(order_.begin());
    }
  }

  // Drops every value; the limit stays.
  void removeAll() {
    values_.clear();
    order_.clear();
  }

  bool operator==(const RecentCache&) const = default;

private:
  // Takes the key by value: it may be one of `order_`'s own elements.
  void use(K key) {
    order_.erase(std::remove(order_.begin(), order_.end(), key), order_.end());
    order_.push_back(key);
  }

  std::size_t limit_;
  std::unordered_map<K, V, Hash> values_;
  std::vector<K> order_;
};

} // namespace tessel
