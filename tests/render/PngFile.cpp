#include "tests/render/PngFile.h"

// Static, so this copy of stb_image_write never clashes with another one linked beside it.
#include "engine/base/ThirdPartyWarningsOff.h"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#include "engine/base/ThirdPartyWarningsOn.h"

namespace render_test {

bool WritePng(const std::filesystem::path& path, const std::vector<std::uint8_t>& rgba, int width, int height) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    return false;
  }
  std::error_code ignored;
  std::filesystem::create_directories(path.parent_path(), ignored);
  return stbi_write_png(path.string().c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace render_test
