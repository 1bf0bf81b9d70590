// A program outside the project that uses the installed library: one call into every installed
// library, so that linking it through pkg-config or find_package needs each of them, in an
// order that satisfies their references to each other.
#include <TesselCore/appstate/StopCycle.h>
#include <TesselCore/base/Graphemes.h>
#include <TesselCore/composition/CompositionManager.h>
#include <TesselCore/emoji/EmojiCatalog.h>
#include <TesselCore/geometry/ModelTable.h>
#include <TesselCore/geometry/keyboard/KeyboardGeometry.h>
#include <TesselCore/input/RomajiConverter.h>
#include <TesselCore/look/KeyTone.h>
#include <TesselCore/look/keyboard/FeelItem.h>
#include <TesselCore/relay/MacRelay.h>
#include <TesselCore/settings/TesselSettings.h>
#include <TesselCore/tokenizer/JapaneseTokenizer.h>
#include <TesselCore/voice/VoiceReplaceRule.h>
#include <TesselCore/voice/cleanup/TidyGuard.h>
#include <TesselCore/words/BracketPairs.h>
#include <TesselCore/words/book/WordBook.h>
#include <TesselCore/words/import/WordImport.h>

#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

namespace {

using namespace tessel;

// One check: the library's name, printed only on failure, and a plain function pointer, so a
// lambda in the table must capture nothing.
struct Use {
  std::string_view library;
  bool (*works)();
};

// A newly installed library needs a row here and its include above; otherwise leaving it out of
// the link could go unnoticed.
const Use uses[] = {
    {"base", [] { return graphemeCount("が\r\n") == 2; }},
    {"relay",
     [] {
       // The whole message is compared, closing newline included, so a change in key order or
       // spacing fails here too.
       return MacRelay::Message{MacRelay::Message::State{true}}.encoded() ==
              "{\"k\":\"state\",\"ready\":true}\n";
     }},
    {"geometry", [] { return ModelTable::all().size() == 6; }},
    {"input",
     [] {
       // "kyo" becomes the first segment and "u" the second; the last "k" has no vowel yet, so it
       // stays in rest.
       const auto conversion = RomajiConverter::convert("kyouk");
       return conversion.segments.size() == 2 && conversion.segments[0].kana == "きょ" &&
              conversion.rest == "k";
     }},
    {"words", [] { return BracketPairs::candidates("かっこ").size() == 7; }},
    {"composition",
     [] {
       // Without a text field or a conversion engine the manager still keeps the reading.
       const auto composition = CompositionManager::create({}, nullptr);
       composition->insert("かっこ");
       return composition->reading() == "かっこ";
     }},
    {"voice", [] { return VoiceReplaceRule::allowed("東京", "東京", "d", "d", "に東京", "東京"); }},
    // The tokenizer brings MeCab along: its library, and its dictionary at run time.
    {"tokenizer",
     [] {
       // tokens is tested before it is dereferenced, so an empty result counts as a failed check
       // and not as a crash.
       const auto tokens = JapaneseTokenizer::tokenize("東京");
       return tokens && tokens->size() == 1 && (*tokens)[0].reading == "とうきょう";
     }},
    {"words_book", [] { return WordBook::reading("東京") == "とうきょう"; }},
    {"words_import",
     [] {
       // The reading is in column 0 and the word in column 1, so the mapping below is {1, 0}: word
       // first, counted from zero. The third column is left unmapped.
       const std::string_view file = "とうきょう\t東京\tName\n";
       const auto text = WordImport::decode(std::vector<std::uint8_t>(file.begin(), file.end()));
       return text &&
              WordImport::parse(*text, WordImport::Mapping{1, 0}, WordBook{}).rows.size() == 1;
     }},
    {"voice_cleanup", [] { return TidyGuard::kanaReading("東京へ") == "とうきょうへ"; }},
    {"look", [] { return KeyTone::sampleCount(0.1) == 4410; }},
    {"emoji", [] { return EmojiCatalog::toneVariants("👍").size() == 5; }},
    {"app_state", [] { return toStop(InputMode::number) == Stop::number; }},
    {"settings",
     [] { return TesselSettings::forPreset(Preset::oneHand).preset == Preset::oneHand; }},
    {"geometry_keyboard",
     [] { return KeyboardGeometry::comfortableSideWidth(LeftSide::clips) > 0; }},
    {"look_keyboard", [] { return !shownFeelItems(TesselSettings::defaults()).empty(); }},
};

} // namespace

// Carries on after a failed check, so that a single run names all the libraries that do not work,
// and exits with 1 if there was one.
int main() {
  bool ok = true;
  for (const auto& use : uses) {
    if (!use.works()) {
      // A string_view need not end in a NUL, so its length goes along as the precision, which
      // printf expects as an int.
      std::printf("consumer: %.*s FAILED\n", static_cast<int>(use.library.size()),
                  use.library.data());
      ok = false;
    }
  }
  std::puts(ok ? "consumer ok" : "consumer FAILED");
  return ok ? 0 : 1;
}
