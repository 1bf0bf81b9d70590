#pragma once
// Everything the library asks of Unicode text. Text is UTF-8 in std::string, passed as
// std::string_view; a "character" is an extended grapheme cluster.

#include "TesselCore/base/Canonical.h"
#include "TesselCore/base/CaseMapping.h"
#include "TesselCore/base/Graphemes.h"
#include "TesselCore/base/KanaFold.h"
#include "TesselCore/base/Scalars.h"
#include "TesselCore/base/Utf16.h"
#include "TesselCore/base/WidthFold.h"
