#pragma once
// The page's canvas, as emscripten's event and context calls name it (web/index.html).
namespace engine {

inline constexpr const char* PageCanvas = "#canvas";

}  // namespace engine
