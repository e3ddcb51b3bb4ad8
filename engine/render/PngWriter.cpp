/*
 * Encodes RGBA8 pixels to PNG in memory and only then touches the disk. stb_image_write hands its
 * output to a callback that gathers it in a vector; the finished bytes go to a partial file, which
 * a rename puts in place. Each failure returns through one lambda that puts the file's name before
 * the reason.
 */
#include "engine/render/PngWriter.h"

#include <fstream>
#include <system_error>

#include "engine/base/ThirdPartyWarningsOff.h"
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#include "engine/base/ThirdPartyWarningsOn.h"

namespace engine {
namespace {

// stb's write callback: `context` is WritePng's vector, and each call adds at its end, so the
// output may come in several pieces.
void Append(void* context, void* data, int size) {
  auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* from = static_cast<const std::uint8_t*>(data);
  bytes->insert(bytes->end(), from, from + size);
}

}  // namespace

bool WritePng(const std::filesystem::path& file, const std::vector<std::uint8_t>& rgba, int width, int height,
              std::string* error) {
  const auto fail = [&](const std::string& why) {
    if (error) *error = file.string() + ": " + why;
    return false;
  };
  // The cast widens the product before it can overflow an int; a 2 x 3 picture needs exactly 24
  // bytes.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
    return fail("the picture is not " + std::to_string(width) + " x " + std::to_string(height) + " RGBA pixels");
  }
  std::vector<std::uint8_t> png;
  if (!stbi_write_png_to_func(Append, &png, width, height, 4, rgba.data(), width * 4)) {
    return fail("the picture cannot be encoded as PNG");
  }
  std::error_code ignored;
  // A folder that cannot be made shows up as a failed open below, so its own error is dropped.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
  // Written beside the file and moved over it whole: a failed write leaves an older picture be.
  std::filesystem::path partial = file;
  partial += ".partial";
  std::ofstream out(partial, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // Closing flushes the last buffered bytes and can itself fail, so the stream is tested only
  // afterwards.
  out.close();
  std::error_code moved;
  if (out) std::filesystem::rename(partial, file, moved);
  if (!out || moved) {
    std::filesystem::remove(partial, ignored);
    return fail("cannot be written");
  }
  return true;
}

}  // namespace engine
