#pragma once
// Game analytics kept locally: every event is one JSON line appended to
// <dataDir>/analytics.jsonl, for example
//   {"name":"level_complete","params":[["level","12"],["moves","31"]],"time":84.25}
// "params" is a list of [key, value] pairs rather than an object so that the order the game
// gave them in (and any repeated key) survives; "time" is real seconds since the app started.
// Each line is on disk before LogEvent returns (the file is opened, appended to and closed
// every time), so a crash loses nothing already logged. Analytics must never take the game
// down: a write that fails logs one error (and no more until a write succeeds again) and the
// event is dropped; nothing throws. A platform without a lasting file system (the page) gives
// the lines a sink of its own instead of the file.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class AnalyticsService {
 public:
  using Params = std::vector<std::pair<std::string, std::string>>;
  static constexpr std::string_view FileName = "analytics.jsonl";

  explicit AnalyticsService(std::filesystem::path dataDir);

  void LogEvent(std::string_view name, const Params& params = {});

  // Where each event's line goes instead of the file: true when it was kept, else false with
  // `why` set. Null: the file again.
  using Sink = std::function<bool(const std::string& line, std::string& why)>;
  void SetSink(Sink sink) { sink_ = std::move(sink); }

  const std::filesystem::path& file() const { return file_; }
  // Events that reached the file.
  std::uint64_t writtenCount() const { return written_; }

  // The running application's service, null while none runs.
  static AnalyticsService* Main();
  static void SetMain(AnalyticsService* service);

 private:
  bool Append(const std::string& line, std::string& why);

  std::filesystem::path file_;
  Sink sink_;
  std::uint64_t written_ = 0;
  bool failing_ = false;  // the last write failed and said so
};

}  // namespace engine
