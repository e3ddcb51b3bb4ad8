#pragma once
// Whole files as text, for the tools' tests that read what a tool wrote and break copies of it.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tools_test {

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

}  // namespace tools_test
