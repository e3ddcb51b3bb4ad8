#pragma once
// The folders the reliability drivers keep their runs in. Both throw std::filesystem's errors
// (a full disk, say), which the drivers' entry points report as a failed run.
#include <filesystem>

namespace reliability {

// Removes `folder` with all it holds and makes it again, empty.
void FreshFolder(const std::filesystem::path& folder);
// Makes `to` a copy of `from` (empty when `from` does not exist), replacing what was there.
void CopyFolder(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace reliability
