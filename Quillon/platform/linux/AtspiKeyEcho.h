#pragma once
// The focused field's insertions as the accessibility bus reports them (AT-SPI's
// object:text-changed:insert), for the typing routes: which of a text's keys the field has
// handled. Fields report their insertions 14 to 21 ms after a key's release (median, up to
// about 0.2 s), some (Chromium) several keys in one report. A field on no bus, or without a
// text to read (a terminal), reports nothing: follow() says so, and the routes fall back on
// their intervals.
//
// Applications send the bus their insertions only while someone listens, and every insertion
// on the desktop then (a terminal's output, a chat page, the user's own typing) reaches the
// relay with its text. So it listens only while texts are typed by keys: from the first
// follow() until no text has been followed for listenLinger, which a burst of texts does not
// outlast. The first keys after it starts listening may go unconfirmed, as applications learn
// of the listener only then: they only wait out the intervals.
//
// A field whose reports do not show the keys (a browser's password field reports bullets; an
// input that completes inline reports the completion, and nothing while the keys follow it)
// still shows where its next character goes: its caret, or the start of its selection. On each
// move of its caret or change of its selection that place is read, through the gate, unless
// the reports have told it already (FieldEcho::placed).

#include <QObject>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "Quillon/platform/linux/KeyEcho.h"

namespace quillon {

class AtspiAccessibility;

class AtspiKeyEcho final : public KeyEcho {
public:
  // How long it keeps listening after the last text it followed.
  static constexpr std::chrono::seconds listenLinger{5};

  // Uses the focus that `accessibility` tracks and its gate; it must outlive this object.
  explicit AtspiKeyEcho(AtspiAccessibility& accessibility);
  ~AtspiKeyEcho() override;
  AtspiKeyEcho(const AtspiKeyEcho&) = delete;
  AtspiKeyEcho& operator=(const AtspiKeyEcho&) = delete;

  bool follow(std::string_view typed, Heard heard) override;
  void previousBinding(std::size_t key, char32_t scalar) override;
  // Hears the focus events while it listens: the element the text began in losing the focus,
  // or another taking it.
  bool watchFocus(std::function<void()> left) override;
  // Stops following: nothing more is heard, and the focus is no longer watched. It listens on
  // for listenLinger, in case another text follows, and goes on reading the field's reports of
  // the text it followed last.
  void stop() override;

  // Whether the field reported every key of the text followed last in its place, with no other
  // character in a key's place (FieldEcho::showsEveryKey): that text is in the field as typed,
  // also where the field cannot be read. False once another text is followed, and for a text
  // whose field could not be followed.
  bool showedEveryKey() const;

private:
  struct State;
  std::unique_ptr<State> state_;
};

} // namespace quillon
