#pragma once
// Reads a file into memory in one go; every asset and data file is small enough for that.
#include <filesystem>
#include <string>

namespace engine {

enum class FileRead { Ok, NotFound, IsFolder, Unreadable };

// "not found", "is a folder", "cannot be read".
const char* DescribeFileRead(FileRead result);

// The bytes go to `contents` when the result is Ok.
FileRead ReadWholeFile(const std::filesystem::path& file, std::string& contents);

}  // namespace engine
