#pragma once
// The input engine's part of the composition scenario runner: a host field that holds real text,
// key events with the host's time stamps, the engine's switches and what to expect of them.
//
// Steps:
//   field [TEXT]          the host field becomes a trial text holding TEXT, caret at its end
//   keyboard [direct]     builds a new engine over the host field and the composition (or the
//                         field alone); the first engine step builds one with the composition
//   caret BY              the user moves the field's caret, past the engine
//   at SECONDS            the time stamp of the keys that follow
//   key EVENT [ARGS]      tap N | flick N DIRECTION | setMode MODE | text TEXT | romaji TEXT |
//                         delete | space | enter | deleteWord | otherSpace | next | previous |
//                         undoToggle | cycleMode; DIRECTION is a name or a raw number
//   set SWITCH VALUE      flickOnly, composeAlnum, composeDigits, halfWidthKanaSpace, romaji (a
//                         composer over the composition) (on|off), toggleTimeout (seconds)
//   sideText TEXT | useMode MODE | cancelToggle
// Expectations:
//   expect field TEXT     the field's text with "|" at the caret; a line feed is written "\n"
//                         and the ideographic space "\u3000"
//   expect mode MODE      kana, alphabet or number
//   expect toggling yes|no

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "TesselCore/composition/CompositionManager.h"
#include "TesselCore/composition/InputEngine.h"
#include "TesselCore/testing/TrialField.h"

namespace tessel::test {

class KeySteps {
public:
  // `host` is the field the engine writes into; `field` is where the test keeps its text.
  KeySteps(std::shared_ptr<TextSink> host, std::shared_ptr<CompositionManager> composition,
           std::optional<TrialField>& field)
      : host_(std::move(host)), composition_(std::move(composition)), field_(field) {}

  // Carries out the step; false when the verb is not one of these.
  bool step(const std::string& verb, const std::string& rest);
  // Checks the expectation; false when it is not one of these.
  bool expect(const std::string& what, const std::string& value);

private:
  InputEngine& engine();

  std::shared_ptr<TextSink> host_;
  std::shared_ptr<CompositionManager> composition_;
  std::optional<TrialField>& field_;
  std::optional<InputEngine> engine_;
  double now_ = 0;
};

} // namespace tessel::test
