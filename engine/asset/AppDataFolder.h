#pragma once
// The installed app's read-only data folder (maps, level lists), read by URL-like paths:
// "/Map/default/7.txt" is Map/default/7.txt under the root (the leading slash means the root;
// it may be left out). Reads are asynchronous the way a web build's would be: Fetch only
// queues, and the next CompletePending (once a frame, step 3 of Application.h) reads and
// publishes, so a fetch is never done in the frame that made it from the updates on.
//
// A path with a ".." segment is refused ("outside the data folder: /../x"); symbolic links
// inside the folder are followed as they are. A missing file is not logged: asking whether a
// level exists is an ordinary question. Not thread-safe: use it from the main loop.
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/asset/DataFetch.h"

namespace engine {

class AppDataFolder {
 public:
  explicit AppDataFolder(std::filesystem::path root);
  ~AppDataFolder();  // fetches still pending are published as failed
  AppDataFolder(const AppDataFolder&) = delete;
  AppDataFolder& operator=(const AppDataFolder&) = delete;

  const std::filesystem::path& root() const { return root_; }

  std::shared_ptr<DataFetch> Fetch(std::string_view urlPath);
  // Reads what Fetch asked for before this call and publishes it; the frame loop's job.
  void CompletePending();
  std::size_t pendingCount() const { return pending_.size(); }

  // The running application's folder (set by Application). Without one, a folder with no
  // root in which every fetch fails as not found.
  static AppDataFolder& Main();
  static void SetMain(AppDataFolder* folder);

 private:
  void Read(DataFetch& fetch) const;

  std::filesystem::path root_;
  std::vector<std::shared_ptr<DataFetch>> pending_;
};

}  // namespace engine
