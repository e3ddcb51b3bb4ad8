#pragma once
// Reads a file into memory in one go; every asset and data file is small enough for that.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace engine {

enum class FileRead { Ok, NotFound, IsFolder, Unreadable };

// "not found", "is a folder", "cannot be read".
const char* DescribeFileRead(FileRead result);

// The bytes go to `contents` when the result is Ok.
FileRead ReadWholeFile(const std::filesystem::path& file, std::string& contents);

// A file's bytes in a buffer that is not cleared before it is filled: for files read only to
// be decoded (a sound's samples, which a string's zeroing would write over once for nothing).
class FileBytes {
 public:
  std::span<const std::uint8_t> bytes() const { return {data_.get(), size_}; }
  std::string_view text() const { return {reinterpret_cast<const char*>(data_.get()), size_}; }

 private:
  friend FileRead ReadWholeFile(const std::filesystem::path& file, FileBytes& contents);
  std::unique_ptr<std::uint8_t[]> data_;
  std::size_t size_ = 0;
};
FileRead ReadWholeFile(const std::filesystem::path& file, FileBytes& contents);

}  // namespace engine
