#pragma once
// Writes RGBA8 rows (top first) as a PNG, for looking at a drawn frame.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace render_test {

bool WritePng(const std::filesystem::path& path, const std::vector<std::uint8_t>& rgba, int width, int height);

}  // namespace render_test
