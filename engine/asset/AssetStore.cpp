/*
 * Turns asset paths into shared, cached objects. Load and CompletePending both go through Find,
 * which cleans the path, asks index_ for candidate files and hands them to LoadFile; that answers
 * from cache_ or reads the bytes and lets ReadFile pick the reader for the file's kind. Readers of
 * templates and material tables get a resolver that leads back into Load, so these methods can run
 * nested, with loading_ holding the chain of files in progress. Errors travel up as strings and
 * are logged by LoadMatching and CompletePending.
 */
#include "engine/asset/AssetStore.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <optional>
#include <span>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/asset/AssetPath.h"
#include "engine/asset/JsonText.h"
#include "engine/asset/PngCheck.h"
#include "engine/asset/ReadWholeFile.h"
#include "engine/asset/TemplateReader.h"
#include "engine/audio/OggReader.h"
#include "engine/audio/WavReader.h"
#include "engine/base/Log.h"
#include "engine/render/MaterialTable.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteSheet.h"
#include "engine/text/Font.h"

namespace engine {
namespace {

// Not owned. While it is null, Main falls back to a store with an empty root.
AssetStore* mainStore = nullptr;

std::string KindPhrase(AssetKind kind) {
  return std::string(kind == AssetKind::AudioClip ? "an " : "a ") + AssetKindName(kind);
}

std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string& error) {
  JsonFault fault;
  std::optional<nlohmann::json> document = ReadJson(text, &fault);
  if (!document) error = "line " + std::to_string(fault.line) + ", column " + std::to_string(fault.column) + ": " + fault.what;
  return document;
}

std::string MissingReason(const std::filesystem::path& root) {
  if (root.empty()) return "no asset root is set";
  std::error_code ec;
  if (!std::filesystem::is_directory(root, ec)) {
    return "the asset root " + root.string() + " is not a folder";
  }
  return "no such file under " + root.string();
}

std::string LastSegment(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

AssetStore::AssetStore(std::filesystem::path root) : root_(std::move(root)) {}

AssetStore::~AssetStore() {
  // Callers share these requests and may still be waiting on them, so each is ended with an error
  // here instead of staying pending for good.
  for (const Pending& pending : pending_) {
    const auto& request = pending.request;
    request->Complete(nullptr, "the asset store closed before loading " + request->path());
  }
}

std::shared_ptr<Asset> AssetStore::Load(std::string_view path) { return LoadMatching(path, {}); }

AssetResolver AssetStore::Resolver() {
  return [this](std::string_view path) { return Load(path); };
}

std::shared_ptr<AssetRequest> AssetStore::Queue(std::string_view path, KindTest wanted) {
  auto request = std::make_shared<AssetRequest>(std::string(path));
  // The path is stored as given; a malformed one is refused only when CompletePending runs Find on
  // it.
  pending_.push_back({request, std::move(wanted)});
  return request;
}

void AssetStore::CompletePending() {
  // Requests made while this batch loads wait for the next call, like any other.
  std::vector<Pending> batch;
  // The swap also keeps the loop valid: a request queued during a load is appended to the new
  // pending_, not to the vector being walked.
  batch.swap(pending_);
  for (const Pending& pending : batch) {
    std::string error;
    std::shared_ptr<Asset> asset = Find(pending.request->path(), pending.wanted, error);
    if (!asset) Log::Error(error);
    pending.request->Complete(std::move(asset), std::move(error));
  }
}

std::size_t AssetStore::ReleaseUnused() {
  std::size_t released = 0;
  // A template going lets go of the clips, sprites and tables its objects held: look again.
  for (bool again = true; again;) {
    again = false;
    for (auto it = cache_.begin(); it != cache_.end();) {
      const Loaded& loaded = it->second;
      // A use count of 1 means only cache_ holds the asset. One loaded in round 0 has askedIn 0:
      // the first call sees 0 < 0 and keeps it; the second, in round 1, sees 0 < 1 and may drop
      // it.
      if (loaded.asset.use_count() == 1 && loaded.askedIn < round_ && !loaded.asset->keptLoaded()) {
        it = cache_.erase(it);
        ++released;
        again = true;
      } else {
        ++it;
      }
    }
  }
  ++round_;
  return released;
}

bool AssetStore::IsLoaded(std::string_view path) const {
  // A linear search, because cache_ is keyed by the file with its extension while path has none;
  // letter case must match.
  return std::any_of(cache_.begin(), cache_.end(), [path](const auto& entry) { return entry.second.asset->path() == path; });
}

AssetStore& AssetStore::Main() {
  static AssetStore fallback{std::filesystem::path()};
  return mainStore ? *mainStore : fallback;
}

void AssetStore::SetMain(AssetStore* store) { mainStore = store; }

bool AssetStore::Has(std::string_view path) {
  const std::optional<std::string> clean = CleanRelativePath(path);
  if (!clean) return false;
  if (!index_.scanned()) index_.Scan(root_);
  if (!index_.Find(*clean).empty()) return true;
  index_.Scan(root_);  // it may have been added since the last walk
  return !index_.Find(*clean).empty();
}

std::shared_ptr<Asset> AssetStore::LoadMatching(std::string_view path, const KindTest& wanted) {
  std::string error;
  std::shared_ptr<Asset> asset = Find(path, wanted, error);
  if (!asset) Log::Error(error);
  return asset;
}

// Tries the candidates in the index's order and returns the first that loads and passes wanted; an
// empty wanted accepts any kind. A file of another kind is still read and cached on the way, and
// one that fails does not stop a later one from being returned.
std::shared_ptr<Asset> AssetStore::Find(std::string_view path, const KindTest& wanted,
                                        std::string& error) {
  const std::string asked(path);
  PathFault fault = PathFault::None;
  const std::optional<std::string> clean = CleanRelativePath(path, &fault);
  if (!clean) {
    error = "asset path \"" + asked + "\" refused: " + DescribePathFault(fault);
    return nullptr;
  }
  if (!index_.scanned()) index_.Scan(root_);
  std::vector<AssetFile> files = index_.Find(*clean);
  if (files.empty()) {
    index_.Scan(root_);  // it may have been added since the last walk
    files = index_.Find(*clean);
  }
  if (files.empty()) {
    error = "asset not found: " + asked + " (" + MissingReason(root_) + ")";
    return nullptr;
  }

  std::string failure;
  // Points into files, a local copy, so a rescan by a nested load cannot leave it dangling.
  const AssetFile* otherKind = nullptr;
  for (const AssetFile& file : files) {
    std::string fileError;
    std::shared_ptr<Asset> asset = LoadFile(file, fileError);
    if (!asset) {
      if (failure.empty()) failure = std::move(fileError);
    } else if (!wanted || wanted(*asset)) {
      return asset;
    } else if (!otherKind) {
      otherKind = &file;
    }
  }
  // With no failure recorded, otherKind is set: files is not empty, and LoadFile gives a non-empty
  // error with every null.
  error = !failure.empty() ? failure
                           : "asset " + asked + " is " + KindPhrase(otherKind->kind) + " (" +
                                 otherKind->file + "), not the kind asked for";
  return nullptr;
}

std::shared_ptr<Asset> AssetStore::LoadFile(const AssetFile& file, std::string& error) {
  // A hit renews askedIn, which spares the asset at the next ReleaseUnused.
  if (const auto hit = cache_.find(file.file); hit != cache_.end()) {
    hit->second.askedIn = round_;
    return hit->second.asset;
  }

  // A file enters cache_ only after its reader returns, so a cycle shows up here: when A includes
  // B and B includes A, loading_ is {A, B} and the error reads "asset cycle: A -> B -> A".
  const auto loop = std::find(loading_.begin(), loading_.end(), file.file);
  if (loop != loading_.end()) {
    error = "asset cycle: ";
    for (auto it = loop; it != loading_.end(); ++it) error += *it + " -> ";
    error += file.file;
    return nullptr;
  }

  FileBytes contents;
  std::string why;
  if (const FileRead read = ReadWholeFile(root_ / file.file, contents); read != FileRead::Ok) {
    error = "cannot load " + file.file + ": " + DescribeFileRead(read);
    return nullptr;
  }
  // Every push needs the pop below, or later loads of this file would be reported as a cycle; the
  // catch keeps the pair matched when a reader throws.
  loading_.push_back(file.file);
  std::shared_ptr<Asset> asset;
  try {
    asset = ReadFile(file, std::move(contents), why);
  } catch (const std::exception& e) {
    // Readers report faults without throwing; this catches what slips past one (out of memory).
    asset = nullptr;
    why = std::string("reading failed: ") + e.what();
  }
  loading_.pop_back();

  if (!asset) {
    if (why.empty()) why = "the reader gave no reason";
    // Template reader messages already start with the file's name.
    error = why.starts_with(file.file + ":") ? why : "cannot load " + file.file + ": " + why;
    return nullptr;
  }
  // The spelling on disk, not the one asked for; IsLoaded compares against it.
  asset->SetPath(file.path);
  cache_[file.file] = {asset, round_};
  return asset;
}

std::shared_ptr<Asset> AssetStore::ReadFile(const AssetFile& file, FileBytes&& contents,
                                            std::string& error) {
  const AssetResolver resolver = Resolver();
  switch (file.kind) {
    case AssetKind::Template: {
      const auto document = ParseJsonText(contents.text(), error);
      if (!document) return nullptr;
      return ReadTemplate(*document, file.file, resolver, &error);
    }
    case AssetKind::AudioClip:
      if (LowerAscii(file.file).ends_with(".ogg")) {
        return ReadOgg(contents.bytes(), LastSegment(file.path), &error);
      }
      return ReadWav(std::move(contents), LastSegment(file.path), &error);
    case AssetKind::Sprite:
      return ReadSprite(file, contents, error);
    case AssetKind::MaterialTable: {
      const auto document = ParseJsonText(contents.text(), error);
      if (!document) return nullptr;
      return MaterialTable::Read(*document, file.file, resolver, &error);
    }
    case AssetKind::Font:
      return Font::Read(std::vector<std::uint8_t>(contents.bytes().begin(), contents.bytes().end()), &error);
  }
  error = "unknown asset kind";
  return nullptr;
}

// Gives a plain Sprite, or a SpriteSheet when a sheet file lies beside the image. A sheet that
// cannot be read fails the whole asset; the bare image is not used in its place.
std::shared_ptr<Asset> AssetStore::ReadSprite(const AssetFile& file, const FileBytes& contents,
                                              std::string& error) {
  // Checked whole now, decoded when first drawn.
  const std::optional<PngHeader> header = CheckPng(contents.bytes(), &error);
  if (!header) return nullptr;
  std::shared_ptr<Sprite> image =
      Sprite::FromPng(std::vector<std::uint8_t>(contents.bytes().begin(), contents.bytes().end()), header->width,
                      header->height);
  const std::string sheetFile = index_.SheetFor(file);
  if (sheetFile.empty()) return image;

  std::string text, why;
  if (const FileRead read = ReadWholeFile(root_ / sheetFile, text); read != FileRead::Ok) {
    error = "its sheet " + sheetFile + ": " + DescribeFileRead(read);
    return nullptr;
  }
  const auto document = ParseJsonText(text, why);
  // The sheet is built from the contents of image, which is not used after this.
  std::shared_ptr<SpriteSheet> sheet =
      document ? SpriteSheet::Read(std::move(*image), *document, &why) : nullptr;
  if (!sheet) error = "its sheet " + sheetFile + ": " + why;
  return sheet;
}

}  // namespace engine
