#include "TesselCore/base/Url.h"

#include <algorithm>
#include <charconv>

#include "TesselCore/base/Ascii.h"
#include "TesselCore/base/Scalars.h"

namespace tessel {
namespace {

constexpr std::string_view hexDigits = "0123456789ABCDEF";
constexpr std::string_view charactersNeedingEscape = "\"<>\\^`{|} ";

bool isUnreserved(char c) {
  return isAsciiLetter(c) || isAsciiDigit(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

bool isAllowedInUrl(char c) {
  // As an unsigned byte, non-ASCII text lies at 0x80 or above and fails the upper bound whether or
  // not char is signed.
  const auto byte = static_cast<unsigned char>(c);
  return byte > 0x20 && byte < 0x7F && charactersNeedingEscape.find(c) == std::string_view::npos;
}

bool isValidScheme(std::string_view scheme) {
  return !scheme.empty() && isAsciiLetter(scheme.front()) &&
         std::all_of(scheme.begin(), scheme.end(), [](char c) {
           return isAsciiLetter(c) || isAsciiDigit(c) || c == '+' || c == '-' || c == '.';
         });
}

std::optional<int> hexValue(char c) {
  if (isAsciiDigit(c)) {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return std::nullopt;
}

// Splits "host[:port]" (with "[…]" for IPv6 literals) after any "user@".
bool parseAuthority(std::string_view authority, Url& url) {
  // User information is dropped, not stored. It has to go before the search for a colon: in
  // "u:p@host:80" the first colon is not the port's.
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
    authority.remove_prefix(at + 1);
  }
  std::size_t hostEnd = authority.size();
  if (authority.starts_with('[')) {
    hostEnd = authority.find(']');
    if (hostEnd == std::string_view::npos) {
      return false;
    }
    // The closing bracket belongs to the host: "[::1]:80" gives host "[::1]" and rest ":80", so
    // text() can write the host back unchanged.
    ++hostEnd;
  } else if (const auto colon = authority.find(':'); colon != std::string_view::npos) {
    hostEnd = colon;
  }
  url.host = std::string(authority.substr(0, hostEnd));
  const auto rest = authority.substr(hostEnd);
  if (rest.empty()) {
    return true;
  }
  if (rest.front() != ':') {
    return false;
  }
  const auto digits = rest.substr(1);
  // A colon with nothing after it is accepted and leaves the port unset.
  if (digits.empty()) {
    return true;
  }
  int port = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
  // The number must use up the whole rest, so "80x" fails; from_chars accepts a minus sign, hence
  // the test for negative ports.
  if (error != std::errc{} || end != digits.data() + digits.size() || port < 0 || port > 65535) {
    return false;
  }
  url.port = port;
  return true;
}

} // namespace

std::optional<Url> Url::parse(std::string_view text) {
  if (!std::all_of(text.begin(), text.end(), isAllowedInUrl)) {
    return std::nullopt;
  }
  const auto colon = text.find(':');
  if (colon == std::string_view::npos || !isValidScheme(text.substr(0, colon))) {
    return std::nullopt;
  }
  Url url;
  url.scheme = std::string(text.substr(0, colon));
  auto rest = text.substr(colon + 1);
  if (!rest.starts_with("//")) {
    return std::nullopt;
  }
  rest.remove_prefix(2);

  if (const auto hash = rest.find('#'); hash != std::string_view::npos) {
    url.fragment = std::string(rest.substr(hash + 1));
    rest = rest.substr(0, hash);
  }
  if (const auto question = rest.find('?'); question != std::string_view::npos) {
    url.query = std::string(rest.substr(question + 1));
    rest = rest.substr(0, question);
  }
  const auto slash = rest.find('/');
  if (!parseAuthority(rest.substr(0, slash), url)) {
    return std::nullopt;
  }
  if (slash != std::string_view::npos) {
    url.path = std::string(rest.substr(slash));
  }
  return url;
}

std::string Url::text() const {
  std::string result;
  result.append(scheme).append("://").append(host);
  if (port) {
    result.append(":").append(std::to_string(*port));
  }
  result.append(path);
  // A query that is present but empty still writes its '?', unlike an absent one.
  if (query) {
    result.append("?").append(*query);
  }
  if (fragment) {
    result.append("#").append(*fragment);
  }
  return result;
}

std::optional<std::vector<QueryItem>> Url::queryItems() const {
  // nullopt stands both for a URL without a query and for a query that does not decode.
  return query ? decodeQuery(*query) : std::nullopt;
}

std::string percentEncode(std::string_view text) {
  std::string encoded;
  encoded.reserve(text.size());
  // Works byte by byte, so a multi-byte character becomes several escapes: "é" gives "%C3%A9".
  for (const char c : text) {
    if (isUnreserved(c)) {
      encoded.push_back(c);
    } else {
      const auto byte = static_cast<unsigned char>(c);
      encoded.push_back('%');
      encoded.push_back(hexDigits[byte >> 4]);
      encoded.push_back(hexDigits[byte & 0x0F]);
    }
  }
  return encoded;
}

std::optional<std::string> percentDecode(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t index = 0; index < text.size(); ++index) {
    if (text[index] != '%') {
      decoded.push_back(text[index]);
      continue;
    }
    // Both hex digits must exist: "%4" has size 2 and fails, "%41" has size 3 and gives 4 * 16 + 1
    // = 65, "A". A '+' stays a plus.
    if (index + 2 >= text.size()) {
      return std::nullopt;
    }
    const auto high = hexValue(text[index + 1]);
    const auto low = hexValue(text[index + 2]);
    if (!high || !low) {
      return std::nullopt;
    }
    decoded.push_back(static_cast<char>(*high * 16 + *low));
    index += 2;
  }
  // Checked on the whole result, since one character may be spread over several escapes.
  if (!isWellFormedUtf8(decoded)) {
    return std::nullopt;
  }
  return decoded;
}

std::string encodeQuery(const std::vector<QueryItem>& items) {
  std::string query;
  for (const auto& item : items) {
    if (!query.empty()) {
      query.push_back('&');
    }
    query += percentEncode(item.name);
    // An item without a value writes its name alone, one with an empty value writes "name=".
    if (item.value) {
      query += "=" + percentEncode(*item.value);
    }
  }
  return query;
}

std::optional<std::vector<QueryItem>> decodeQuery(std::string_view query) {
  std::vector<QueryItem> items;
  if (query.empty()) {
    return items;
  }
  std::size_t start = 0;
  // `start` may equal the size, so that a trailing '&' yields a last item with an empty name: "a&"
  // gives two items.
  while (start <= query.size()) {
    const auto end = std::min(query.find('&', start), query.size());
    const auto piece = query.substr(start, end - start);
    // Only the first '=' separates: "a=b=c" has the value "b=c".
    const auto equals = piece.find('=');
    QueryItem item;
    const auto name = percentDecode(piece.substr(0, equals));
    if (!name) {
      return std::nullopt;
    }
    item.name = *name;
    if (equals != std::string_view::npos) {
      item.value = percentDecode(piece.substr(equals + 1));
      if (!item.value) {
        return std::nullopt;
      }
    }
    items.push_back(std::move(item));
    start = end + 1;
  }
  return items;
}

std::optional<std::string> firstValue(const std::vector<QueryItem>& items, std::string_view name) {
  const auto found = std::find_if(items.begin(), items.end(),
                                  [&](const QueryItem& item) { return item.name == name; });
  // A missing item and an item without a value both give nullopt; of duplicates the first decides,
  // even when it has no value.
  return found == items.end() ? std::nullopt : found->value;
}

} // namespace tessel
