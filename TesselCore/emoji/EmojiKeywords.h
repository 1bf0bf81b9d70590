#pragma once
// A keyword index over emoji, read from a tab-separated text that the caller supplies, and its
// search, which folds case and katakana so that a query typed in any of the keyboard's scripts
// finds the emoji.
//
// Source text: lines separated by line feeds (CR LF does not end a line); each line holds an
// emoji, one tab, and its keywords separated by "|". No header, no quoting, no escapes.

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tessel {

class EmojiKeywords {
public:
  struct Row {
    std::string emoji;              // as the source writes it
    std::vector<std::string> words; // folded, in NFC

    bool operator==(const Row&) const = default;
  };

  // The index of the source text. Empty lines are dropped; a line without a tab, or with
  // nothing before or after its first tab, is skipped; empty keywords are dropped.
  explicit EmojiKeywords(std::string_view tsv);

  const std::vector<Row>& rows() const { return rows_; }
  bool isEmpty() const { return rows_.empty(); }

  // The emoji of every row with a keyword that contains the query, trimmed of white space and
  // line breaks and folded, as a run of whole characters; nothing for a query that trims to
  // nothing. Each emoji once.
  std::set<std::string> search(std::string_view query) const;

  // Lower-cased (locale-independent), katakana U+30A1..U+30F6 turned into hiragana, in NFC.
  static std::string fold(std::string_view text);

private:
  std::vector<Row> rows_;
  // The NFC form of each row's emoji, which tells emoji on two lines apart.
  std::vector<std::string> emojiKeys_;
};

} // namespace tessel
