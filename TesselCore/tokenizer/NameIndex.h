#pragma once
// A large read-only list of names: one UTF-8 text file of lines "reading<TAB>word<LF>", sorted
// by reading as unsigned bytes (a file sorted by whole lines in byte order is), searched by
// bisection over the mapped bytes without ever being parsed. Several lines may share a
// reading; they keep their file order.
//
// The host app builds the file. Replace it by writing a new file and renaming it over the old
// one, never by rewriting it in place: a mapped file that shrinks under a reader faults, and
// an index that has seen a fault answers nothing from then on.
//
// Malformed lines are passed over: a line without a tab has no word, and an empty word or one
// that is not valid UTF-8 yields nothing. An unsorted file gives incomplete answers; no file,
// however bad, makes a lookup read outside it or fail to end. Copies share the bytes; the
// mapping ends with the last copy. Lookups may run on several threads at once.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessel {

class GuardedBytes;

class NameIndex {
public:
  // Maps the file read-only; absent when it cannot be read or is empty.
  static std::optional<NameIndex> open(const std::filesystem::path& path);

  // An index over the UTF-8 bytes of the text (small indexes and tests).
  explicit NameIndex(std::string text);

  // The words of the lines whose reading is exactly the bytes of `reading`, in file order, at
  // most `max` of them. Empty for an empty reading, an empty index, a `max` below 1, and once
  // the mapped file has faulted.
  std::vector<std::string> words(std::string_view reading, int max) const;

private:
  explicit NameIndex(std::shared_ptr<const GuardedBytes> bytes);

  std::shared_ptr<const GuardedBytes> bytes_;
};

} // namespace tessel
