/*
 * Runs one set of typed tests over both MemorySuite and FileSuite, so that the two have to agree.
 * Each test writes through suite() and then reads through the handle from reopen(), which for a
 * file shows what was really saved. The Storage parameter of the fixture decides which suite is
 * built and what reopening means.
 */
#include "TesselCore/base/PreferenceSuite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <numeric>
#include <optional>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "TesselCore/base/FileSuite.h"
#include "TesselCore/base/MemorySuite.h"
#include "TesselCore/testing/NonFinite.h"
#include "TesselCore/testing/TemporaryDirectory.h"

namespace tessel {

// Readable failure messages; static so that other test files may print values their own way.
[[maybe_unused]] static void PrintTo(const PreferenceValue& value, std::ostream* out) {
  *out << "PreferenceValue(type " << value.storage.index() << ")";
  // get matches the exact alternative, so the order of these branches does not matter. A bool,
  // bytes, moment, list or dictionary prints its type index alone.
  if (const auto* integer = value.get<std::int64_t>()) {
    *out << " " << *integer;
  } else if (const auto* number = value.get<double>()) {
    *out << " " << *number;
  } else if (const auto* text = value.get<std::string>()) {
    *out << " \"" << *text << "\"";
  }
}

namespace {

using nonfinite::infinity;
using nonfinite::nan;

using test::TemporaryDirectory;

// The storages every suite must behave the same over. `reopen` gives a second handle on the same
// storage; for a file that is a new instance, so what it reads comes from the file rather than
// from the writer's cache.
struct InMemory {
  std::shared_ptr<PreferenceSuite> suite = std::make_shared<MemorySuite>();
  // The same object, because the values live nowhere else; a new MemorySuite would start empty.
  std::shared_ptr<PreferenceSuite> reopen() const { return suite; }
};

// The order of the members matters: the path is made from the directory and the suite from the
// path. Destruction runs the other way, so the suite lets go of its file before the directory
// goes.
struct InFile {
  TemporaryDirectory directory;
  std::filesystem::path path = directory.path() / "prefs.json";
  std::shared_ptr<PreferenceSuite> suite = std::make_shared<FileSuite>(path);
  std::shared_ptr<PreferenceSuite> reopen() const { return std::make_shared<FileSuite>(path); }
};

// GoogleTest builds a new fixture for each test, so each one starts with a Storage of its own and
// no values carry over.
template <class Storage> class PreferenceSuiteTest : public testing::Test {
protected:
  // The fixture is a dependent base of the typed tests, so their bodies have to reach these
  // members through this->.
  PreferenceSuite& suite() { return *storage_.suite; }
  std::shared_ptr<PreferenceSuite> reopen() const { return storage_.reopen(); }

private:
  Storage storage_;
};

struct StorageNames {
  template <class Storage> static std::string GetName(int) {
    // Any type but InMemory is named "File", so a third storage needs a branch of its own here.
    return std::is_same_v<Storage, InMemory> ? "Memory" : "File";
  }
};

using Storages = testing::Types<InMemory, InFile>;
TYPED_TEST_SUITE(PreferenceSuiteTest, Storages, StorageNames);

// Pairs of key and value covering every alternative, mostly at its edges: empty, smallest,
// largest, and text with quotes, a backslash and control characters. The keys must stay distinct,
// or a later value would overwrite an earlier one and the comparison would fail.
std::vector<std::pair<std::string, PreferenceValue>> everyKindOfValue() {
  Bytes everyByte(256);
  // Fills the 256 elements with 0 to 255, so each possible byte value occurs once.
  std::iota(everyByte.begin(), everyByte.end(), std::uint8_t{0});
  return {
      {"bool false", false},
      {"bool true", true},
      {"integer zero", 0},
      {"integer negative", -42},
      {"integer min", std::numeric_limits<std::int64_t>::min()},
      {"integer max", std::numeric_limits<std::int64_t>::max()},
      {"double integral", 3.0},
      {"double fraction", 0.1},
      {"double huge", 1e300},
      {"double lowest", std::numeric_limits<double>::lowest()},
      {"double denormal", std::numeric_limits<double>::denorm_min()},
      {"string empty", ""},
      {"string text", "naïve 日本語 \"quoted\" back\\slash\nline\ttab\x01"},
      {"string tag-like", "$bytes"},
      {"bytes empty", Bytes{}},
      {"bytes every value", everyByte},
      {"moment reference", Moment{}},
      {"moment fractional", Moment::fromUnixTime(1700000000.123456)},
      {"moment distant past", Moment::distantPast()},
      {"list empty", PreferenceList{}},
      {"list mixed",
       PreferenceList{1, 2.0, "x", Bytes{1, 2}, Moment{5}, PreferenceList{true, PreferenceList{}},
                      PreferenceDictionary{{"k", 1}}}},
      {"dictionary empty", PreferenceDictionary{}},
      // Keys that look like the file's type tags must stay ordinary keys.
      {"dictionary nested",
       PreferenceDictionary{
           {"$bytes", "not bytes"},
           {"$dict", PreferenceDictionary{}},
           {"inner", PreferenceDictionary{{"list", PreferenceList{Moment{1}, 0.5}}}}}},
  };
}

TYPED_TEST(PreferenceSuiteTest, EveryKindOfValueReadsBackExactly) {
  const auto values = everyKindOfValue();
  // All values are written before the first is read, so a write that disturbs another key is
  // noticed too.
  for (const auto& [key, value] : values) {
    ASSERT_TRUE(this->suite().set(key, value)) << key;
  }
  const auto reader = this->reopen();
  std::vector<std::string> expectedKeys;
  for (const auto& [key, value] : values) {
    // Equality compares the alternative too, so 3.0 reading back as an integer fails here.
    EXPECT_EQ(reader->value(key), value) << key;
    expectedKeys.push_back(key);
  }
  // The table is grouped by kind, while keys() answers in byte order.
  std::sort(expectedKeys.begin(), expectedKeys.end());
  EXPECT_EQ(reader->keys(), expectedKeys);
}

TYPED_TEST(PreferenceSuiteTest, TypedReadsAnswerOnlyForTheStoredType) {
  // One value per alternative, in the order of PreferenceValue::Storage, all alike in content
  // so that only the type tells them apart.
  const std::array<PreferenceValue, 8> stored = {
      true,
      3,
      3.0,
      "3",
      Bytes{3},
      Moment{3},
      PreferenceList{PreferenceValue(3)},
      PreferenceDictionary{{"3", 3}},
  };
  using Reader = std::function<bool(const PreferenceSuite&, std::string_view)>;
  // Each reader stands at the index of the alternative it reads, matching the array above; a new
  // alternative needs an entry at the same place in both.
  const std::array<Reader, 8> readers = {
      [](const auto& s, auto k) { return s.boolean(k).has_value(); },
      [](const auto& s, auto k) { return s.integer(k).has_value(); },
      [](const auto& s, auto k) { return s.number(k).has_value(); },
      [](const auto& s, auto k) { return s.string(k).has_value(); },
      [](const auto& s, auto k) { return s.bytes(k).has_value(); },
      [](const auto& s, auto k) { return s.moment(k).has_value(); },
      [](const auto& s, auto k) { return s.list(k).has_value(); },
      [](const auto& s, auto k) { return s.dictionary(k).has_value(); },
  };
  for (std::size_t type = 0; type < stored.size(); ++type) {
    ASSERT_TRUE(this->suite().set("key" + std::to_string(type), stored[type]));
  }
  const auto reader = this->reopen();
  // Tries all 64 pairs of stored type and reader. Only the 8 with equal indexes may answer: "key1"
  // holds the integer 3, so integer() has a value while number() and string() have none.
  for (std::size_t type = 0; type < stored.size(); ++type) {
    for (std::size_t asType = 0; asType < readers.size(); ++asType) {
      EXPECT_EQ(readers[asType](*reader, "key" + std::to_string(type)), type == asType)
          << "stored type " << type << ", read as type " << asType;
    }
  }
  for (std::size_t asType = 0; asType < readers.size(); ++asType) {
    EXPECT_FALSE(readers[asType](*reader, "missing")) << "read as type " << asType;
  }

  // The loop asked only whether a value came back; these lines check that it is the right one.
  EXPECT_EQ(reader->boolean("key0"), true);
  EXPECT_EQ(reader->integer("key1"), 3);
  EXPECT_EQ(reader->number("key2"), 3.0);
  EXPECT_EQ(reader->string("key3"), "3");
  EXPECT_EQ(reader->bytes("key4"), Bytes{3});
  EXPECT_EQ(reader->moment("key5"), Moment{3});
  EXPECT_EQ(reader->list("key6"), PreferenceList{PreferenceValue(3)});
  EXPECT_EQ(reader->dictionary("key7"), (PreferenceDictionary{{"3", 3}}));
}

TYPED_TEST(PreferenceSuiteTest, StringListNeedsEveryElementToBeAString) {
  struct Case {
    const char* key;
    PreferenceValue stored;
    std::optional<std::vector<std::string>> expected;
  };
  // The empty list expects an empty vector, not an absent one. In "string bytes" the second
  // element has the same content as a string would, but its type still rules the list out.
  const std::vector<Case> cases = {
      {"strings", toPreferenceList({"a", "", "ü"}), std::vector<std::string>{"a", "", "ü"}},
      {"empty", PreferenceList{}, std::vector<std::string>{}},
      {"one integer", PreferenceList{"a", 1}, std::nullopt},
      {"nested list", PreferenceList{"a", PreferenceList{"b"}}, std::nullopt},
      {"string bytes", PreferenceList{"a", toBytes("b")}, std::nullopt},
      {"not a list", "a", std::nullopt},
  };
  for (const auto& testCase : cases) {
    ASSERT_TRUE(this->suite().set(testCase.key, testCase.stored)) << testCase.key;
  }
  const auto reader = this->reopen();
  for (const auto& testCase : cases) {
    EXPECT_EQ(reader->stringList(testCase.key), testCase.expected) << testCase.key;
  }
}

TYPED_TEST(PreferenceSuiteTest, ValuesWithNonFiniteNumbersAreRefused) {
  const std::vector<std::pair<const char*, PreferenceValue>> refused = {
      {"nan", nan},
      {"infinity", infinity},
      {"negative infinity", -infinity},
      {"infinite moment", Moment{infinity}},
      {"nan moment", Moment{nan}},
      {"in a list", PreferenceList{1.0, nan}},
      {"deep in a dictionary",
       PreferenceDictionary{{"a", PreferenceList{PreferenceDictionary{{"b", -infinity}}}}}},
  };
  // A good value goes in first, so that the test can show a refused write leaves the old one in
  // place.
  ASSERT_TRUE(this->suite().set("key", "before"));
  for (const auto& [name, value] : refused) {
    // The predicate is checked beside the suites, so a failure shows whether the rule itself or a
    // suite's use of it is at fault.
    EXPECT_FALSE(isStorable(value)) << name;
    EXPECT_FALSE(this->suite().set("key", value)) << name;
    // A refused write to a new key must not create that key; the final comparison of keys()
    // depends on this.
    EXPECT_FALSE(this->suite().set(name, value)) << name;
  }
  const auto reader = this->reopen();
  EXPECT_EQ(reader->string("key"), "before");
  EXPECT_EQ(reader->keys(), std::vector<std::string>{"key"});
}

TYPED_TEST(PreferenceSuiteTest, OverwritesRemovesAndListsKeysInByteOrder) {
  for (const char* key : {"b", "é", "a", "", "B"}) {
    ASSERT_TRUE(this->suite().set(key, 1)) << key;
  }
  // Overwriting also changes the type: the integer 1 under "a" must be gone, not merely hidden
  // behind the string.
  ASSERT_TRUE(this->suite().set("a", "now a string"));
  ASSERT_TRUE(this->suite().remove("b"));
  // Removing a key that has no value counts as success.
  EXPECT_TRUE(this->suite().remove("never set"));

  const auto reader = this->reopen();
  EXPECT_EQ(reader->integer("a"), std::nullopt);
  EXPECT_EQ(reader->string("a"), "now a string");
  EXPECT_EQ(reader->value("b"), std::nullopt);
  EXPECT_EQ(reader->integer(""), 1);
  // The empty key sorts first, then "B" (0x42) before "a" (0x61), then "é", whose first UTF-8 byte
  // is 0xC3. A locale-aware or case-blind order would fail here.
  EXPECT_EQ(reader->keys(), (std::vector<std::string>{"", "B", "a", "é"}));
}

} // namespace
} // namespace tessel
