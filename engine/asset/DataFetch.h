#pragma once
// A read of one file of the app data folder (AppDataFolder::Fetch). Not done until the folder
// publishes it in CompletePending; a routine can wait for it with `co_await fetch;`.
#include <string>

namespace engine {

class DataFetch {
 public:
  explicit DataFetch(std::string urlPath) : urlPath_(std::move(urlPath)) {}

  const std::string& urlPath() const { return urlPath_; }
  bool isDone() const { return done_; }
  bool ok() const { return done_ && error_.empty(); }
  // The file's contents once done and ok; empty otherwise.
  const std::string& text() const { return text_; }
  // Why it failed ("not found: /Map/default/41.txt"); empty while pending and on success.
  const std::string& error() const { return error_; }

 private:
  friend class AppDataFolder;
  // Publishes the outcome, once: the text on success, or the reason.
  void Complete(std::string text, std::string error);

  std::string urlPath_;
  std::string text_;
  std::string error_;
  bool done_ = false;
};

}  // namespace engine
