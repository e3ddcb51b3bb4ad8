// The one translation unit that compiles stb_truetype (font tables, glyph metrics, kerning and
// outlines for Font). Third-party code: its warnings are silenced for this file only.
#include "engine/base/ThirdPartyWarningsOff.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "engine/base/ThirdPartyWarningsOn.h"
