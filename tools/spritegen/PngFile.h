#pragma once
// Writing the painted pictures as PNG files and reading committed ones back for comparison.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace spritegen {

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // rows from the top
};

// False with the reason in `error` when the file cannot be written.
bool WritePng(const std::filesystem::path& file, const Picture& picture, std::string& error);
// False with the reason in `error` when the file is missing or not a readable PNG.
bool ReadPng(const std::filesystem::path& file, Picture& picture, std::string& error);

}  // namespace spritegen
