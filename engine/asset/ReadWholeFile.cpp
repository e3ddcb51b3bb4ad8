#include "engine/asset/ReadWholeFile.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace engine {

const char* DescribeFileRead(FileRead result) {
  switch (result) {
    case FileRead::Ok: return "was read";
    case FileRead::NotFound: return "not found";
    case FileRead::IsFolder: return "is a folder";
    case FileRead::Unreadable: return "cannot be read";
  }
  return "cannot be read";
}

FileRead ReadWholeFile(const std::filesystem::path& file, std::string& contents) {
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (!std::filesystem::exists(status)) return FileRead::NotFound;
  if (std::filesystem::is_directory(status)) return FileRead::IsFolder;
  std::ifstream in(file, std::ios::binary);
  if (!in) return FileRead::Unreadable;
  contents.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return in.bad() ? FileRead::Unreadable : FileRead::Ok;
}

}  // namespace engine
