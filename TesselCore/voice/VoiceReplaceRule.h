#pragma once
// Whether a late replacement of text typed raw may still be applied: the raw text must still
// stand, unchanged and last, before the cursor of the same document.

#include <optional>
#include <string_view>

namespace tessel::VoiceReplaceRule {

// `flushed`: the text a replacement would remove; `inserted` and `insertedDocument`: what the
// host recorded as typed for it and the document then; `document` and `before`: the document
// and the text before the cursor now; `own`: the keyboard's own typed text. True only when
// flushed is not empty, inserted equals it, both documents are present and equal, and both the
// text before the cursor and the own text end with it (by whole characters, canonically).
bool allowed(std::string_view flushed, std::optional<std::string_view> inserted,
             std::optional<std::string_view> insertedDocument,
             std::optional<std::string_view> document, std::optional<std::string_view> before,
             std::string_view own);

} // namespace tessel::VoiceReplaceRule
