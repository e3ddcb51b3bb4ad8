// The one translation unit that compiles stb_vorbis (Ogg Vorbis decoding). Third-party code:
// its warnings are not ours to fix, so they are silenced for this file only.
#include "engine/base/ThirdPartyWarningsOff.h"

#define STB_VORBIS_NO_PUSHDATA_API
#include <stb/stb_vorbis.h>

#include "engine/base/ThirdPartyWarningsOn.h"
