#include "engine/asset/ReadWholeFile.h"

#include <algorithm>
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
  // One read of the size the file has now (a byte at a time costs more than decoding most
  // assets); whatever it grew by meanwhile is taken too, and a file that cannot tell its size
  // is read as a stream.
  contents.clear();
  const auto size = static_cast<std::streamoff>(std::filesystem::file_size(file, ec));
  if (!ec && size > 0) {
    contents.resize(static_cast<std::size_t>(size));
    in.read(contents.data(), size);
    contents.resize(static_cast<std::size_t>(in.gcount()));
  }
  if (in && !in.eof()) contents.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return in.bad() ? FileRead::Unreadable : FileRead::Ok;
}

FileRead ReadWholeFile(const std::filesystem::path& file, FileBytes& contents) {
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (!std::filesystem::exists(status)) return FileRead::NotFound;
  if (std::filesystem::is_directory(status)) return FileRead::IsFolder;
  std::ifstream in(file, std::ios::binary);
  if (!in) return FileRead::Unreadable;
  // As above: one read of the size the file has now, then whatever it grew by meanwhile.
  const auto size = static_cast<std::size_t>(std::filesystem::file_size(file, ec));
  std::size_t read = 0;
  FileBytes::Words words;
  if (!ec && size > 0) {
    words.resize((size + 1) / 2);  // not cleared: the read fills what is used
    in.read(reinterpret_cast<char*>(words.data()), static_cast<std::streamsize>(size));
    read = static_cast<std::size_t>(in.gcount());
  }
  if (in && !in.eof()) {
    std::string rest(std::istreambuf_iterator<char>(in), {});
    if (!rest.empty()) {
      words.resize((read + rest.size() + 1) / 2);
      std::copy(rest.begin(), rest.end(), reinterpret_cast<char*>(words.data()) + read);
      read += rest.size();
    }
  }
  if (in.bad()) return FileRead::Unreadable;
  contents.words_ = std::move(words);
  contents.size_ = read;
  return FileRead::Ok;
}

FileBytes::Words FileBytes::TakeWords() && {
  size_ = 0;
  return std::move(words_);
}

}  // namespace engine
