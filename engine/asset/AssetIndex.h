#pragma once
// The asset files under a root, by path without extension, so a look-up costs a hash probe
// instead of a walk of the tree. Kinds come from the extension:
//   .prefab.json → Template      .wav .ogg → AudioClip
//   .png → Sprite                .materials.json → MaterialTable
//   .ttf .otf → Font
// A ".sheet.json" is not an asset of its own; it describes the frames of the .png beside it.
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/asset/Asset.h"

namespace engine {

struct AssetFile {
  std::string path;  // relative, '/'-separated, no extension, letter case as on disk
  std::string file;  // the same with its extension: the file's identity
  AssetKind kind;
};

class AssetIndex {
 public:
  // Forgets what it knew and walks `root` again. A missing root gives an empty index.
  void Scan(const std::filesystem::path& root);
  bool scanned() const { return scanned_; }
  std::size_t size() const { return fileCount_; }

  // The files for a clean relative path: those matching it letter for letter first, then those
  // that match ignoring ASCII case; each group in the order of the extension list above.
  // Copies, so a later Scan cannot pull them from under a caller.
  std::vector<AssetFile> Find(std::string_view path) const;
  // The ".sheet.json" beside a .png (relative, with extension), or empty when there is none.
  std::string SheetFor(const AssetFile& image) const;

 private:
  std::unordered_map<std::string, std::vector<AssetFile>> files_;  // by lower-case path
  std::unordered_map<std::string, std::vector<std::string>> sheets_;
  std::size_t fileCount_ = 0;
  bool scanned_ = false;
};

}  // namespace engine
