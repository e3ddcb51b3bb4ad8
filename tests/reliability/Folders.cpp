/*
 * Empties or copies whole folder trees; a copy always starts from an emptied target, so no file of
 * an earlier run survives.
 */
#include "tests/reliability/Folders.h"

namespace reliability {

void FreshFolder(const std::filesystem::path& folder) {
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
}

void CopyFolder(const std::filesystem::path& from, const std::filesystem::path& to) {
  FreshFolder(to);
  if (std::filesystem::exists(from)) std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
}

}  // namespace reliability
