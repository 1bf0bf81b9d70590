#pragma once
// Everything the library asks of Unicode text. Text is UTF-8 in std::string, passed as
// std::string_view; a "character" is an extended grapheme cluster.
//
// When ICU fails. The ICU objects these functions use are built once per process from ICU's
// data; should ICU be unable to build one (a broken installation) or to run a call (out of
// memory, a text of 2 GiB or more), the function answers as if ICU had found nothing to do:
// - a fold, a normalisation or a case mapping gives the text back unchanged, so canonical
//   comparison compares the texts byte by byte;
// - a split into characters takes each scalar as one character (CR LF as one);
// - a split into words finds none.
// Nothing aborts and nothing throws. A failure to build is reported once through the log hook
// (Log.h), area "base.icu".

#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/CaseMapping.h"
#include "TesselCore/base/Graphemes.h"
#include "TesselCore/base/KanaFold.h"
#include "TesselCore/base/Scalars.h"
#include "TesselCore/base/Utf16.h"
#include "TesselCore/base/WidthFold.h"
