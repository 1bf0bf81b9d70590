// A program outside the project that uses the installed library.
#include <TesselCore/base/Graphemes.h>
#include <TesselCore/relay/MacRelay.h>
#include <TesselCore/voice/names/JapaneseTokenizer.h>

#include <cstdio>

int main() {
  const auto line = tessel::MacRelay::Message{tessel::MacRelay::Message::State{true}}.encoded();
  // The tokenizer brings MeCab along: its library, and its dictionary at run time.
  const auto tokens = tessel::JapaneseTokenizer::tokenize("東京");
  const bool ok = tessel::graphemeCount("が\r\n") == 2 &&
                  line == "{\"k\":\"state\",\"ready\":true}\n" && tokens && tokens->size() == 1 &&
                  (*tokens)[0].reading == "とうきょう";
  std::puts(ok ? "consumer ok" : "consumer FAILED");
  return ok ? 0 : 1;
}
