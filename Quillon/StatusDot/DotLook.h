#pragma once
// What the status dot shows: no phone, a phone but no field ready, or ready for text.

#include <QString>

namespace quillon {

enum class DotLook { off, linked, ready };

// The look for the number of connected phones and the readiness verdict.
constexpr DotLook dotLook(int connected, bool ready) {
  if (connected == 0) {
    return DotLook::off;
  }
  return ready ? DotLook::ready : DotLook::linked;
}

// The dot's accessible name and tooltip.
inline QString dotLabel(DotLook look) {
  switch (look) {
  case DotLook::off:
    return QStringLiteral("Quillon: つながっていません");
  case DotLook::linked:
    return QStringLiteral("Quillon: つながっています");
  case DotLook::ready:
    return QStringLiteral("Quillon: 入力待ち");
  }
  return {};
}

} // namespace quillon
