/*
 * Queues read requests and later answers them from files under one root folder. Fetch only adds to
 * pending_; CompletePending takes the whole queue and passes each entry to Read, which completes
 * it exactly once with either the text or an error. The caller shares the DataFetch with the queue
 * and finds the result there.
 */
#include "engine/asset/AppDataFolder.h"

#include <optional>
#include <string>
#include <utility>

#include "engine/asset/AssetPath.h"
#include "engine/asset/ReadWholeFile.h"
#include "engine/base/Log.h"

namespace engine {
namespace {
AppDataFolder* mainFolder = nullptr;
}  // namespace

AppDataFolder::AppDataFolder(std::filesystem::path root) : root_(std::move(root)) {}

AppDataFolder::~AppDataFolder() {
  for (const auto& fetch : pending_) {
    fetch->Complete({}, "the data folder closed before reading " + fetch->urlPath());
  }
}

std::shared_ptr<DataFetch> AppDataFolder::Fetch(std::string_view urlPath) {
  auto fetch = std::make_shared<DataFetch>(std::string(urlPath));
  pending_.push_back(fetch);
  return fetch;
}

void AppDataFolder::CompletePending() {
  std::vector<std::shared_ptr<DataFetch>> batch;
  // The queue is emptied before reading, so a Fetch made while the batch is worked through waits
  // for the next call and cannot upset this loop.
  batch.swap(pending_);
  for (const auto& fetch : batch) Read(*fetch);
}

AppDataFolder& AppDataFolder::Main() {
  static AppDataFolder fallback{std::filesystem::path()};
  return mainFolder ? *mainFolder : fallback;
}

// The pointer is not owned, and the destructor does not clear it: set another folder or null
// before the current one goes away.
void AppDataFolder::SetMain(AppDataFolder* folder) { mainFolder = folder; }

void AppDataFolder::Read(DataFetch& fetch) const {
  const std::string& url = fetch.urlPath();
  std::string_view relative = url;
  if (relative.starts_with('/')) relative.remove_prefix(1);

  PathFault fault = PathFault::None;
  const std::optional<std::string> clean = CleanRelativePath(relative, &fault);
  if (!clean && fault != PathFault::Empty) {
    std::string error = "outside the data folder: " + url;
    Log::Warning("data folder: " + error);
    fetch.Complete({}, std::move(error));
    return;
  }
  if (!clean) {
    fetch.Complete({}, "not a file: " + url);  // the root itself
    return;
  }
  // Joining an empty root would give a path relative to the working directory, so the fallback
  // folder must stop here.
  if (root_.empty()) {
    fetch.Complete({}, "not found: " + url);
    return;
  }

  std::string text;
  switch (ReadWholeFile(root_ / *clean, text)) {
    case FileRead::Ok:
      fetch.Complete(std::move(text), {});
      return;
    case FileRead::NotFound:
      fetch.Complete({}, "not found: " + url);
      return;
    case FileRead::IsFolder:
      fetch.Complete({}, "not a file: " + url);
      return;
    case FileRead::Unreadable:
      break;
  }
  std::string error = "cannot read " + url;
  Log::Warning("data folder: " + error);
  fetch.Complete({}, std::move(error));
}

}  // namespace engine
