#pragma once
// URLs of the form scheme://host/path?query#fragment, and their query items.
//
// Query items are name=value pairs joined by "&" and percent-encoded. "+" is an ordinary
// character, not a space. When a name occurs more than once, the first item wins.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessel {

struct QueryItem {
  std::string name;
  std::optional<std::string> value; // absent for an item written without "="

  bool operator==(const QueryItem&) const = default;
};

struct Url {
  std::string scheme;
  std::string host; // as written, without user information or port
  std::optional<int> port;
  std::string path;                 // percent-encoded, as written
  std::optional<std::string> query; // percent-encoded, without the "?"
  std::optional<std::string> fragment;

  // Parses an absolute URL with an authority ("scheme://…"); absent when the scheme or the
  // port is not valid, or the text holds white space, control characters, non-ASCII bytes or
  // characters that a URL must escape.
  static std::optional<Url> parse(std::string_view text);

  // The URL's text.
  std::string text() const;

  // The decoded query items; absent without a query or when a "%" escape is malformed or
  // decodes to ill-formed UTF-8.
  std::optional<std::vector<QueryItem>> queryItems() const;

  bool operator==(const Url&) const = default;
};

// Every byte outside the unreserved set (letters, digits, "-", ".", "_", "~") as %XX.
std::string percentEncode(std::string_view text);

// Replaces %XX escapes; absent for a malformed escape or a result that is not UTF-8.
std::optional<std::string> percentDecode(std::string_view text);

// "name=value&…" with names and values percent-encoded.
std::string encodeQuery(const std::vector<QueryItem>& items);

// The items of an encoded query; absent when an escape is malformed.
std::optional<std::vector<QueryItem>> decodeQuery(std::string_view query);

// The value of the first item of that name; absent when there is none or it has no value.
std::optional<std::string> firstValue(const std::vector<QueryItem>& items, std::string_view name);

} // namespace tessel
