#pragma once
// Writes RGBA8 pixels as a PNG file (screenshots, and the difference images of render tests).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// `rgba` holds width * height pixels, top row first. Creates missing folders. False, with
// `error` naming the file, when the pixels do not fit the size or the file cannot be written.
bool WritePng(const std::filesystem::path& file, const std::vector<std::uint8_t>& rgba, int width, int height,
              std::string* error);

}  // namespace engine
