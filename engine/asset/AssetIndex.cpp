/*
 * Lists the asset files under a root once and then answers look-ups by extensionless path without
 * touching the disk. Scan groups files and sprite sheets in two maps keyed by the lower-cased
 * path, so names differing only in case share a group. Find and SheetFor search one group each and
 * put the exact spelling first.
 */
#include "engine/asset/AssetIndex.h"

#include <algorithm>
#include <array>
#include <system_error>

#include "engine/asset/AssetPath.h"

namespace engine {
namespace {

struct Extension {
  std::string_view suffix;  // lower case
  AssetKind kind;
};

// The order here is also the order of preference when several files share a path.
constexpr std::array<Extension, 7> Extensions = {{
    {".prefab.json", AssetKind::Template},
    {".wav", AssetKind::AudioClip},
    {".ogg", AssetKind::AudioClip},
    {".png", AssetKind::Sprite},
    {".materials.json", AssetKind::MaterialTable},
    {".ttf", AssetKind::Font},
    {".otf", AssetKind::Font},
}};
constexpr std::string_view SheetSuffix = ".sheet.json";

// The position of the file's suffix in Extensions, lower being preferred: Coin.wav gets 1 and
// Coin.ogg gets 2, so the .wav sorts first.
std::size_t Rank(const AssetFile& file) {
  const std::string lower = LowerAscii(file.file);
  for (std::size_t i = 0; i < Extensions.size(); ++i) {
    if (lower.ends_with(Extensions[i].suffix)) return i;
  }
  return Extensions.size();
}

}  // namespace

// Starts afresh each time. A root that cannot be opened leaves the index empty, and an error
// midway ends the walk but keeps what was found.
void AssetIndex::Scan(const std::filesystem::path& root) {
  files_.clear();
  sheets_.clear();
  fileCount_ = 0;
  scanned_ = true;
  if (root.empty()) return;

  namespace fs = std::filesystem;
  std::error_code ec;
  fs::recursive_directory_iterator walk(root, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && walk != fs::recursive_directory_iterator(); walk.increment(ec)) {
    std::error_code typeError;
    if (!walk->is_regular_file(typeError)) continue;
    const std::string relative = walk->path().lexically_relative(root).generic_string();
    const std::string lower = LowerAscii(relative);
    if (lower.ends_with(SheetSuffix)) {
      const std::size_t stem = relative.size() - SheetSuffix.size();
      sheets_[lower.substr(0, stem)].push_back(relative);
      continue;
    }
    for (const Extension& extension : Extensions) {
      if (!lower.ends_with(extension.suffix)) continue;
      // "Audio/Coin.WAV" is stored under the key "audio/coin" with the path "Audio/Coin". The stem
      // length is taken from `relative` and used on `lower`, so lower-casing must not change the
      // length.
      const std::size_t stem = relative.size() - extension.suffix.size();
      if (stem == 0 || relative[stem - 1] == '/') break;  // a bare ".png" names nothing
      files_[lower.substr(0, stem)].push_back(
          {relative.substr(0, stem), relative, extension.kind});
      ++fileCount_;
      break;
    }
  }
  // A stable order keeps look-ups the same from one scan (and one machine) to the next.
  for (auto& [key, group] : files_) {
    std::sort(group.begin(), group.end(), [](const AssetFile& a, const AssetFile& b) {
      const std::size_t rankA = Rank(a), rankB = Rank(b);
      return rankA != rankB ? rankA < rankB : a.file < b.file;
    });
  }
  for (auto& [key, group] : sheets_) std::sort(group.begin(), group.end());
}

// Two passes over the sorted group, each keeping its order. With Coin.wav and coin.ogg in a
// folder, asking for "coin" gives the .ogg first although .wav ranks higher.
std::vector<AssetFile> AssetIndex::Find(std::string_view path) const {
  std::vector<AssetFile> found;
  const auto group = files_.find(LowerAscii(path));
  if (group == files_.end()) return found;
  for (const AssetFile& file : group->second) {
    if (file.path == path) found.push_back(file);
  }
  for (const AssetFile& file : group->second) {
    if (file.path != path) found.push_back(file);
  }
  return found;
}

std::string AssetIndex::SheetFor(const AssetFile& image) const {
  const auto group = sheets_.find(LowerAscii(image.path));
  if (group == sheets_.end()) return {};
  const std::string exact = image.path + std::string(SheetSuffix);
  for (const std::string& sheet : group->second) {
    if (sheet == exact) return sheet;
  }
  // No sheet has the exact spelling, so the first in sorted order serves. A group is made only by
  // adding to it, so it is not empty.
  return group->second.front();
}

}  // namespace engine
