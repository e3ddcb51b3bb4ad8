/*
 * Turns pictures into PNG files and back, reporting failure through a false result and a message.
 * Writing encodes into memory first and touches the disk only once that has worked, so a failed
 * encoding leaves an existing file as it was.
 */
#include "tools/spritegen/PngFile.h"

#include <fstream>
#include <iterator>
#include <memory>

#include "engine/render/Sprite.h"

// The one translation unit that compiles stb's PNG writer; third-party code, so its warnings
// are silenced here only.
#include "engine/base/ThirdPartyWarningsOff.h"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>
#include "engine/base/ThirdPartyWarningsOn.h"

namespace spritegen {
namespace {

// Called by stb with the encoded bytes; context is the vector that WritePng passes in.
void Append(void* context, void* data, int size) {
  auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* from = static_cast<const std::uint8_t*>(data);
  bytes->insert(bytes->end(), from, from + size);
}

}  // namespace

bool WritePng(const std::filesystem::path& file, const Picture& picture, std::string& error) {
  std::vector<std::uint8_t> bytes;
  // Four channels per pixel and rows without padding, so rgba must hold width * height * 4 bytes.
  if (!stbi_write_png_to_func(Append, &bytes, picture.width, picture.height, 4, picture.rgba.data(), picture.width * 4)) {
    error = "could not encode " + file.string();
    return false;
  }
  // An error here is dropped because a folder that is really missing makes the open fail, and the
  // stream check below reports that.
  std::error_code ignored;
  std::filesystem::create_directories(file.parent_path(), ignored);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    error = "could not write " + file.string();
    return false;
  }
  return true;
}

bool ReadPng(const std::filesystem::path& file, Picture& picture, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + " is missing";
    return false;
  }
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string why;
  const std::shared_ptr<engine::Sprite> sprite = engine::Sprite::DecodePng(bytes, &why);
  if (!sprite) {
    error = file.string() + ": " + why;
    return false;
  }
  // Assigned only after decoding succeeds, so on failure the caller's picture is unchanged.
  picture = {sprite->width(), sprite->height(), sprite->pixels()};
  return true;
}

}  // namespace spritegen
