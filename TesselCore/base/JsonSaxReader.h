#pragma once
// The frame of a reader that takes JSON text event by event (nlohmann's SAX interface) straight
// into a record, for records too large to build as a document first. The frame skips whole the
// values its reader has turned down and hands the reader everything else:
//
//   class BookReader : public JsonSaxReader<BookReader> {
//   public:
//     bool null(); bool boolean(bool); bool number_integer(number_integer_t);
//     bool number_unsigned(number_unsigned_t); bool number_float(number_float_t, const string_t&);
//     bool string(string_t&);                 // scalars: each checks skipping() first
//     bool enterObject(); bool enterArray();  // a structured value begins
//     bool member(string_t& name);            // a member's name in an object that is read
//     bool leaveObject(); bool leaveArray();  // a structured value that was entered ends
//   };
//   std::optional<Book> result();           // the record, once the whole text is read
//
//   auto book = BookReader::read(text);
//
// A hook turns a structured value down by returning skipValue(): nothing inside it reaches the
// reader, and neither does its end. A hook that returns false stops the text as unreadable.

#include <cstddef>
#include <string>
#include <string_view>

#include "TesselCore/base/Json.h"

namespace tessel {

template <class Reader> class JsonSaxReader {
public:
  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  // The reader's result for the text; absent when the text is not JSON or the reader stopped it.
  static auto read(std::string_view text) {
    Reader reader;
    return Json::sax_parse(text.begin(), text.end(), &reader) ? reader.result()
                                                              : decltype(reader.result()){};
  }

  // JSON text holds no binary values; one would read as null.
  bool binary(binary_t&) { return reader().null(); }
  bool start_object(std::size_t) { return skip_ > 0 ? deeper() : reader().enterObject(); }
  bool start_array(std::size_t) { return skip_ > 0 ? deeper() : reader().enterArray(); }
  bool key(string_t& name) { return skip_ > 0 || reader().member(name); }
  bool end_object() { return skip_ > 0 ? shallower() : reader().leaveObject(); }
  bool end_array() { return skip_ > 0 ? shallower() : reader().leaveArray(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
    return false;
  }

protected:
  // Whether the value now read lies inside one that was turned down.
  bool skipping() const { return skip_ > 0; }
  // Turns down the structured value that begins now.
  bool skipValue() {
    skip_ = 1;
    return true;
  }

private:
  Reader& reader() { return static_cast<Reader&>(*this); }
  bool deeper() {
    ++skip_;
    return true;
  }
  bool shallower() {
    --skip_;
    return true;
  }

  int skip_ = 0; // depth inside a value that is turned down
};

} // namespace tessel
