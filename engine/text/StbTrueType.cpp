// The one translation unit that compiles stb_truetype (font outlines, glyph metrics and the
// signed-distance images of Font). Third-party code: its warnings are silenced for this file
// only. The build optimises this file even in debug builds, as distance fields are costly.
#include "engine/base/ThirdPartyWarningsOff.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "engine/base/ThirdPartyWarningsOn.h"
