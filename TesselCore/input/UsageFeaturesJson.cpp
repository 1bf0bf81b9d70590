// The usage record's JSON text, written and read without building a document: the record is
// most of what a keyboard stores, and a document of it costs several times the record itself.
// The text is the one JsonValue<UsageFeatures> gives through serializeJson, byte for byte
// (every scalar goes through nlohmann's own printer), and a text reads exactly when
// parseJson and JsonValue<UsageFeatures>::read accept it: members are found by name in any
// order, the last of two equal names counts, unknown members are skipped.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/JsonPrinter.h"
#include "TesselCore/base/JsonSaxReader.h"
#include "TesselCore/input/UsageFeatures.h"

namespace tessel {
namespace {

// Returns false when the print of count, last or a weight does. Each such call stands left of the
// && so that its member is still written after an earlier failure; the caller drops the finished
// text at the end.
bool printUsage(JsonPrinter& printer, const CompactUsage& usage) {
  // Members in the document's order: by name.
  printer.mark('{');
  printer.name("count");
  bool finite = printer.print(JsonValue<double>::write(usage.count));
  printer.mark(',');
  printer.name("keys");
  // The result is dropped: 32-bit integers have no NaN or infinity to report.
  printer.array(usage.keyCount(), [&](std::size_t index) {
    return printer.print(JsonValue<std::uint32_t>::write(usage.key(index)));
  });
  printer.mark(',');
  printer.name("last");
  finite = printer.print(JsonValue<Moment>::write(usage.last)) && finite;
  printer.mark(',');
  printer.name("text");
  printer.text(usage.text());
  printer.mark(',');
  printer.name("weights");
  finite = printer.array(usage.keyCount(), [&](std::size_t index) {
    // The float goes through its own writer, not double's, so that the digits are those the
    // document path gives for the same value.
    return printer.print(JsonValue<float>::write(usage.weight(index)));
  }) && finite;
  printer.mark('}');
  return finite;
}

} // namespace

// Reads the text event by event into the record. Failures are final only at the end: a later
// member of the same name may still replace a bad one.
class UsageFeaturesReader : public JsonSaxReader<UsageFeaturesReader> {
public:
  // The scalar events are wrapped in a Json so that scalar can hand them to the same JsonValue
  // readers the document path uses, which keeps the two verdicts alike.
  bool null() { return scalar(Json()); }
  bool boolean(bool value) { return scalar(Json(value)); }
  bool number_integer(number_integer_t value) { return scalar(Json(value)); }
  bool number_unsigned(number_unsigned_t value) { return scalar(Json(value)); }
  bool number_float(number_float_t value, const string_t&) { return scalar(Json(value)); }
  bool string(string_t& value);
  bool enterObject();
  bool member(string_t& name);
  bool leaveObject();
  bool enterArray();
  bool leaveArray();

  std::optional<UsageFeatures> result();

private:
  // Where the reader stands: top is the record's object, entries the object of readings, usages
  // one reading's list, usage an object in it, keys and weights its arrays. A value passed to
  // skipValue leaves the position as it is.
  enum class Where { outside, top, entries, usages, usage, keys, weights, done };
  // The name last met, deciding what the next value means. A known name at the wrong level counts
  // as other.
  enum class Member { other, entries, resetAt, text, count, last, keys, weights };
  // A required member: not met yet, met with a bad value, or met with a good one (last wins).
  enum class Slot { missing, bad, good };
  // One member of entries. The map's key is the NFC form, while reading keeps the spelling of the
  // text; a bad one stays here because the same name may still come again with a good list.
  struct Reading {
    std::string reading;
    std::vector<CompactUsage> usages;
    bool good = true;
  };

  bool scalar(const Json& value);
  void storeReading(bool good);
  void storeUsage();

  Where where_ = Where::outside;
  Member member_ = Member::other;

  Slot entries_ = Slot::missing;
  Slot resetAt_ = Slot::missing;
  Moment resetMoment_;
  std::map<std::string, Reading> readings_; // by NFC form
  bool collision_ = false;                  // two readings with one NFC form

  std::string reading_; // the reading whose list is being read
  std::vector<CompactUsage> list_;
  // One bad element turns this false until the next list opens; good usages after it do not make
  // up for it.
  bool listGood_ = true;

  // Set back to missing when a usage opens. The values below are not cleared then, so they may
  // still hold the previous usage's data while their slot is not good.
  Slot text_ = Slot::missing, count_ = Slot::missing, last_ = Slot::missing, keys_ = Slot::missing,
       weights_ = Slot::missing;
  std::string textValue_;
  double countValue_ = 0, lastValue_ = 0;
  std::vector<std::uint32_t> keyValues_;
  std::vector<float> weightValues_;
  // Serves keys and weights alike, as the two arrays are never open together.
  bool arrayGood_ = true;
};

// Judges a value by where it stands. A wrong one marks its slot, list or reading bad and still
// returns true, so that a repeated name can replace it; false is left for a text whose outermost
// value is no object.
bool UsageFeaturesReader::scalar(const Json& value) {
  if (skipping()) {
    return true;
  }
  switch (where_) {
  case Where::outside:
  case Where::done:
    return false; // the text is not an object
  case Where::top:
    if (member_ == Member::entries) {
      // The last entries counts even when it is no object, so the readings of an earlier one must
      // go.
      readings_.clear();
      entries_ = Slot::bad;
    } else if (member_ == Member::resetAt) {
      const auto moment = JsonValue<Moment>::read(value);
      resetAt_ = moment ? Slot::good : Slot::bad;
      resetMoment_ = moment.value_or(Moment{});
    }
    return true;
  case Where::entries:
    // Stored as a bad reading without usages, so that {"き":5,"き":[]} still reads: the second value
    // finds the same name and replaces the verdict.
    list_.clear();
    storeReading(false);
    return true;
  case Where::usages:
    listGood_ = false;
    return true;
  case Where::usage:
    if (member_ == Member::text) {
      text_ = value.is_string() ? Slot::good : Slot::bad;
    } else if (member_ == Member::count || member_ == Member::last) {
      const auto number = JsonValue<double>::read(value);
      (member_ == Member::count ? count_ : last_) = number ? Slot::good : Slot::bad;
      (member_ == Member::count ? countValue_ : lastValue_) = number.value_or(0);
    } else if (member_ == Member::keys) {
      keys_ = Slot::bad;
    } else if (member_ == Member::weights) {
      weights_ = Slot::bad;
    }
    return true;
  case Where::keys:
    // One refused number, such as -1 or 4294967296, spoils the whole array: leaveArray then marks
    // the slot bad, and the keys collected so far go unused.
    if (const auto key = JsonValue<std::uint32_t>::read(value)) {
      keyValues_.push_back(*key);
    } else {
      arrayGood_ = false;
    }
    return true;
  case Where::weights:
    if (const auto weight = JsonValue<float>::read(value)) {
      weightValues_.push_back(*weight);
    } else {
      arrayGood_ = false;
    }
    return true;
  }
  return false;
}

// Only a usage's text needs its characters, which are moved rather than copied. Elsewhere the type
// alone decides, so scalar gets a string value without the content.
bool UsageFeaturesReader::string(string_t& value) {
  if (!skipping() && where_ == Where::usage && member_ == Member::text) {
    text_ = Slot::good;
    textValue_ = std::move(value);
    return true;
  }
  return scalar(Json::value_t::string);
}

bool UsageFeaturesReader::enterObject() {
  switch (where_) {
  case Where::outside:
    where_ = Where::top;
    return true;
  case Where::top:
    if (member_ == Member::entries) {
      readings_.clear();
      collision_ = false;
      where_ = Where::entries;
      return true;
    }
    if (member_ == Member::resetAt) {
      resetAt_ = Slot::bad;
    }
    return skipValue();
  case Where::usages:
    where_ = Where::usage;
    member_ = Member::other;
    text_ = count_ = last_ = keys_ = weights_ = Slot::missing;
    return true;
  case Where::done:
    return false;
  default:
    // The null stands for the misplaced object: scalar marks the place bad just as it would for a
    // real null, and the contents are then passed over.
    scalar(Json());
    return skipValue();
  }
}

bool UsageFeaturesReader::enterArray() {
  if (where_ == Where::entries) {
    list_.clear();
    listGood_ = true;
    where_ = Where::usages;
    return true;
  }
  if (where_ == Where::usage && (member_ == Member::keys || member_ == Member::weights)) {
    if (member_ == Member::keys) {
      keyValues_.clear();
    } else {
      weightValues_.clear();
    }
    arrayGood_ = true;
    where_ = member_ == Member::keys ? Where::keys : Where::weights;
    return true;
  }
  if (where_ == Where::outside || where_ == Where::done) {
    return false;
  }
  // As for a misplaced object. An array given for entries also clears the earlier readings this
  // way.
  scalar(Json());
  return skipValue();
}

bool UsageFeaturesReader::member(string_t& name) {
  // Names in here are readings, so one spelt "text" or "keys" must not reach the table below.
  if (where_ == Where::entries) {
    reading_ = std::move(name);
    return true;
  }
  static const std::map<std::string_view, Member, std::less<>> members = {
      {"entries", Member::entries}, {"resetAt", Member::resetAt}, {"text", Member::text},
      {"count", Member::count},     {"last", Member::last},       {"keys", Member::keys},
      {"weights", Member::weights}};
  const auto found = members.find(name);
  member_ = found == members.end() ? Member::other : found->second;
  const bool topMember = member_ == Member::entries || member_ == Member::resetAt;
  // Both levels share one table, so a name counts only at its own level: "text" in the top object
  // and "entries" in a usage both become other.
  if (topMember != (where_ == Where::top)) {
    member_ = Member::other;
  }
  return true;
}

bool UsageFeaturesReader::leaveObject() {
  switch (where_) {
  case Where::top:
    where_ = Where::done;
    return true;
  case Where::entries: {
    // Judged only when the object closes, since until then a later value of the same name may
    // replace a bad reading. A collision stays for the whole object.
    const bool allGood = std::all_of(readings_.begin(), readings_.end(),
                                     [](const auto& reading) { return reading.second.good; });
    entries_ = allGood && !collision_ ? Slot::good : Slot::bad;
    where_ = Where::top;
    member_ = Member::other;
    return true;
  }
  case Where::usage:
    storeUsage();
    where_ = Where::usages;
    return true;
  default:
    return false;
  }
}

bool UsageFeaturesReader::leaveArray() {
  switch (where_) {
  case Where::usages:
    storeReading(listGood_);
    where_ = Where::entries;
    return true;
  case Where::keys:
    keys_ = arrayGood_ ? Slot::good : Slot::bad;
    where_ = Where::usage;
    return true;
  case Where::weights:
    weights_ = arrayGood_ ? Slot::good : Slot::bad;
    where_ = Where::usage;
    return true;
  default:
    return false;
  }
}

// Appends the usage if its five members are good, the count is finite and there are as many
// weights as keys; otherwise the whole list turns bad. Five good slots also prove that the values
// were set by this usage and are not left from the one before.
void UsageFeaturesReader::storeUsage() {
  const bool good = text_ == Slot::good && count_ == Slot::good && last_ == Slot::good &&
                    keys_ == Slot::good && weights_ == Slot::good && std::isfinite(countValue_) &&
                    keyValues_.size() == weightValues_.size();
  if (!good) {
    listGood_ = false;
    return;
  }
  list_.emplace_back(textValue_, countValue_, Moment{lastValue_}, keyValues_, weightValues_);
}

// Files the finished list under the reading's NFC form. Given が, が and then か with U+3099, the
// first is stored, the second replaces its list and verdict, and the third, another spelling of
// the same form, is a collision.
void UsageFeaturesReader::storeReading(bool good) {
  const std::string key = nfcKey(reading_);
  const auto found = readings_.find(key);
  if (found == readings_.end()) {
    // The list moves on with its capacity, so spare room left from growing would stay in the
    // record.
    list_.shrink_to_fit();
    readings_.emplace(key, Reading{std::move(reading_), std::move(list_), good});
  } else if (found->second.reading == reading_) {
    // The same name again: the later value counts.
    list_.shrink_to_fit();
    found->second.usages = std::move(list_);
    found->second.good = good;
  } else {
    collision_ = true;
  }
  // A moved-from vector has no promised contents, and after a collision the list was not moved at
  // all, so the member is emptied for both cases.
  list_ = {};
}

// Moves the lists out of readings_, so it can give the record only once.
std::optional<UsageFeatures> UsageFeaturesReader::result() {
  if (where_ != Where::done || entries_ != Slot::good || resetAt_ != Slot::good) {
    return std::nullopt;
  }
  UsageFeatures features;
  for (auto& [key, reading] : readings_) {
    features.entries_.emplace(
        key, UsageFeatures::Entry{std::move(reading.reading), std::move(reading.usages)});
  }
  features.resetAt_ = resetMoment_;
  // The entries were filled in directly, so the index has to be built after the loop.
  features.rebuildIndex();
  return features;
}

template <> std::optional<UsageFeatures> decodeJson(std::string_view text) {
  return UsageFeaturesReader::read(text);
}

template <> std::optional<std::string> encodeJson(const UsageFeatures& features) {
  std::string out;
  JsonPrinter printer(out);
  // A document's object lists its names by their bytes.
  std::vector<const UsageFeatures::Entry*> entries;
  entries.reserve(features.entries().size());
  for (const auto& [key, entry] : features.entries()) {
    entries.push_back(&entry);
  }
  // The record is keyed by NFC form but the text names readings as spelt, and the two orders can
  // differ: か with U+3099 comes before かー by its bytes, while its NFC form が comes after.
  std::sort(entries.begin(), entries.end(),
            [](const auto* a, const auto* b) { return a->reading < b->reading; });

  bool finite = true;
  printer.mark('{');
  printer.name("entries");
  printer.mark('{');
  for (std::size_t index = 0; index < entries.size(); ++index) {
    if (index > 0) {
      printer.mark(',');
    }
    printer.name(entries[index]->reading);
    const auto& usages = entries[index]->usages;
    finite = printer.array(usages.size(), [&](std::size_t usage) {
      return printUsage(printer, usages[usage]);
    }) && finite;
  }
  printer.mark('}');
  printer.mark(',');
  printer.name("resetAt");
  finite = printer.print(JsonValue<Moment>::write(features.resetAt())) && finite;
  printer.mark('}');
  // One failed number costs the whole text; a partly valid record is not returned.
  if (!finite) {
    return std::nullopt;
  }
  return out;
}

} // namespace tessel
