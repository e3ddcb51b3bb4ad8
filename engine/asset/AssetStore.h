#pragma once
// Loads assets by path from one root folder: "Prefabs/UI/Result", "Audio/SFX/Coin". The path
// is relative to the root and has no extension; the file's extension gives its kind (see
// AssetIndex.h). When no file matches letter for letter, a match ignoring ASCII case is used,
// so "Prefabs/Instruments/fan" finds "Prefabs/Instruments/Fan.prefab.json". Paths with a ".."
// segment or an absolute path are refused.
//
// Loaded assets are kept until ReleaseUnused lets go of them: loading a path again, in any
// letter case, hands out the same object, so edits to a raw template show in every later copy.
// ReleaseUnused is for the moments a game replaces most of what it shows (a new board): it drops
// what nothing outside the store holds and nobody asked for since the call before, so what every
// board uses (instruments, effects) stays loaded while the last board's template, and the sounds
// only it used, go. An asset marked KeepLoaded is never dropped.
//
// The folder is indexed once; a path the index does not know makes it walk the folder again
// before giving up, so files added while the game runs are found.
//
// A failed load (no such file, a malformed one, another kind than asked) logs one error naming
// the path and what is wrong and gives null; nothing throws, and a failure is not remembered,
// so the file is tried again next time.
//
// LoadAsync never finishes inside the call: the work is done, and the request published as
// done, by the next CompletePending, which the frame loop runs once a frame (step 3 of
// Application.h). So a request made during a frame's updates, routines or tweens is done when
// the next frame's updates run, never in the frame that made it.
//
// Templates are read through the store itself: a template that includes another loads it
// here, and an include cycle is refused with an error listing the chain. Not thread-safe: use
// the store from the main loop.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/asset/Asset.h"
#include "engine/asset/AssetIndex.h"
#include "engine/asset/AssetRequest.h"
#include "engine/asset/ReadWholeFile.h"

namespace engine {

class AssetStore {
 public:
  explicit AssetStore(std::filesystem::path root);
  ~AssetStore();  // requests still pending are published as failed
  AssetStore(const AssetStore&) = delete;
  AssetStore& operator=(const AssetStore&) = delete;

  const std::filesystem::path& root() const { return root_; }

  // The asset at `path`, of any kind; null when it cannot be loaded.
  std::shared_ptr<Asset> Load(std::string_view path);
  // The asset at `path` as a T; an asset of another kind counts as not found. When several
  // files share the path (Coin.png and Coin.wav), the one of kind T is taken.
  template <class T>
  std::shared_ptr<T> Load(std::string_view path) {
    return std::dynamic_pointer_cast<T>(LoadMatching(path, IsA<T>));
  }

  // Whether a file answers to `path`, asked quietly: for assets a program may do without
  // (a default font). Loading it may still fail.
  bool Has(std::string_view path);

  // The store as a resolver for readers that meet a path to another asset (templates, scenes,
  // material textures). It refers to this store, which must outlive it.
  AssetResolver Resolver();

  std::shared_ptr<AssetRequest> LoadAsync(std::string_view path) { return Queue(path, {}); }
  // As Load<T>: the request ends with the file of kind T, or fails as not found.
  template <class T>
  std::shared_ptr<AssetRequest> LoadAsync(std::string_view path) {
    return Queue(path, IsA<T>);
  }
  // Loads what LoadAsync asked for before this call and publishes it; the frame loop's job.
  void CompletePending();
  std::size_t pendingCount() const { return pending_.size(); }

  // Drops every asset that only the store holds, that was not asked for since the last call and
  // is not marked KeepLoaded; then what those held, and so on. Returns how many it dropped. A
  // path dropped loads afresh from its file when asked for again.
  std::size_t ReleaseUnused();
  // Whether the asset at `path` (as its file is spelt, without extension) is loaded now.
  bool IsLoaded(std::string_view path) const;

  // The running application's store (set by Application). Without one, a store with no root
  // that finds nothing.
  static AssetStore& Main();
  static void SetMain(AssetStore* store);

 private:
  using KindTest = std::function<bool(const Asset&)>;
  template <class T>
  static bool IsA(const Asset& asset) {
    return dynamic_cast<const T*>(&asset) != nullptr;
  }
  struct Pending {
    std::shared_ptr<AssetRequest> request;
    KindTest wanted;
  };

  std::shared_ptr<AssetRequest> Queue(std::string_view path, KindTest wanted);
  std::shared_ptr<Asset> LoadMatching(std::string_view path, const KindTest& wanted);
  std::shared_ptr<Asset> Find(std::string_view path, const KindTest& wanted, std::string& error);
  std::shared_ptr<Asset> LoadFile(const AssetFile& file, std::string& error);
  std::shared_ptr<Asset> ReadFile(const AssetFile& file, FileBytes&& contents,
                                  std::string& error);
  std::shared_ptr<Asset> ReadSprite(const AssetFile& file, const FileBytes& contents,
                                    std::string& error);

  std::filesystem::path root_;
  AssetIndex index_;
  struct Loaded {
    std::shared_ptr<Asset> asset;
    std::uint64_t askedIn = 0;  // the release round it was last asked for in
  };

  std::unordered_map<std::string, Loaded> cache_;  // by AssetFile::file
  std::uint64_t round_ = 0;                        // ReleaseUnused calls so far
  std::vector<std::string> loading_;  // files being read, outermost first (cycle guard)
  std::vector<Pending> pending_;
};

}  // namespace engine
