#pragma once
// The one place the backend includes OpenGL ES 3.0, linked directly (Mesa's libGLESv2 on the
// desktop, the browser's WebGL2 under emscripten): no loader, no extensions.
#include <GLES3/gl3.h>
