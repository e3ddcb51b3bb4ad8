// The one translation unit that compiles stb_image. Only PNG is built in: it is the one image
// format the game ships, and fewer decoders means less third-party code reading untrusted
// bytes. Third-party code: its warnings are silenced for this file only.
#include "engine/base/ThirdPartyWarningsOff.h"

#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "engine/base/ThirdPartyWarningsOn.h"
