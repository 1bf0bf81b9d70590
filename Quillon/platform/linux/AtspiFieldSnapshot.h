#pragma once
// A text field on the accessibility bus as it is now (FieldSnapshot), read through the gate one
// call a query, so that an application that stalls holds up the loop no longer than the gate
// allows: what text insertion reads before and after its edits, and where the echo of typed keys
// expects the first key.

#include <atspi/atspi.h>
#include <optional>

#include "Quillon/platform/linux/AtspiSupport.h"
#include "Quillon/platform/linux/FieldSnapshot.h"

namespace quillon::atspi {

class Gate;

// The field's length in its toolkit's units; absent when it cannot be read. One call: run it
// inside a query.
std::optional<int> characterCountOf(AtspiText* text);

// The field's length, caret and selection, each query through the gate; absent when its
// application did not answer.
std::optional<FieldSnapshot> readFieldSnapshot(Gate& gate, const Element& element, AtspiText* text);

} // namespace quillon::atspi
