#pragma once
// The tokenizer over a model other than the process's, for tests of models started from other
// configurations (MecabEngineInternal.h).
//
// Internal to the tokenizer (not installed): it includes MeCab.

#include "TesselCore/tokenizer/JapaneseTokenizer.h"
#include "TesselCore/tokenizer/MecabEngineInternal.h"

namespace tessel::JapaneseTokenizer {

// What tokenize gives through the engine, or tokenizeInOnePiece when `inOnePiece`.
std::optional<std::vector<Token>> tokenizeWith(const MecabEngine& engine, std::string_view text,
                                               bool inOnePiece);

} // namespace tessel::JapaneseTokenizer
