#pragma once
// Reads a file into memory in one go; every asset and data file is small enough for that.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/FilledByReader.h"

namespace engine {

enum class FileRead { Ok, NotFound, IsFolder, Unreadable };

// "not found", "is a folder", "cannot be read".
const char* DescribeFileRead(FileRead result);

// The bytes go to `contents` when the result is Ok.
FileRead ReadWholeFile(const std::filesystem::path& file, std::string& contents);

// A file's bytes in a buffer that is not cleared before it is filled: for files read only to
// be decoded (a sound's samples, which a string's zeroing would write over once for nothing).
// They are held in 16-bit words, so a 16-bit sound can keep the very buffer as its samples
// instead of copying them out (an odd-sized file's last word has one byte of padding).
class FileBytes {
 public:
  using Words = std::vector<std::int16_t, FilledByReader<std::int16_t>>;

  std::span<const std::uint8_t> bytes() const { return {reinterpret_cast<const std::uint8_t*>(words_.data()), size_}; }
  std::string_view text() const { return {reinterpret_cast<const char*>(words_.data()), size_}; }
  // Hands the buffer over; the bytes are empty afterwards.
  Words TakeWords() &&;

 private:
  friend FileRead ReadWholeFile(const std::filesystem::path& file, FileBytes& contents);
  Words words_;
  std::size_t size_ = 0;
};
FileRead ReadWholeFile(const std::filesystem::path& file, FileBytes& contents);

}  // namespace engine
