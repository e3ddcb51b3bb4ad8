/*
 * Turns each event into one JSON line and hands it to Append, which passes it to the sink if one
 * is set and otherwise to the file. A refused write and a thrown standard exception both leave
 * their reason in `why` and meet in one logging path, where failing_ mutes repeats until a write
 * succeeds.
 */
#include "engine/services/AnalyticsService.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"

namespace engine {
namespace {
AnalyticsService* mainAnalytics = nullptr;
}  // namespace

AnalyticsService::AnalyticsService(std::filesystem::path dataDir) : file_(std::move(dataDir) / FileName) {}

void AnalyticsService::LogEvent(std::string_view name, const Params& params) {
  std::string why;
  try {
    nlohmann::ordered_json pairs = nlohmann::ordered_json::array();
    for (const auto& [key, value] : params) pairs.push_back(nlohmann::ordered_json::array({key, value}));
    nlohmann::ordered_json line;
    line["name"] = std::string(name);
    line["params"] = std::move(pairs);
    line["time"] = Clock::Main().realTime();
    // Replacing bad UTF-8 keeps a stray byte in a player name from losing the event.
    if (Append(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace), why)) {
      ++written_;
      failing_ = false;
      return;
    }
  } catch (const std::exception& failure) {
    why = failure.what();
  }
  if (failing_) return;
  failing_ = true;
  Log::Error("AnalyticsService: cannot write " + file_.string() + " (" + why + "); events are dropped");
}

bool AnalyticsService::Append(const std::string& line, std::string& why) {
  if (sink_) return sink_(line, why);
  std::error_code error;
  // Repeated on every write, so a data folder deleted during the session is made again; one that
  // already exists is no error.
  std::filesystem::create_directories(file_.parent_path(), error);
  if (error) {
    why = error.message();
    return false;
  }
  std::ofstream out(file_, std::ios::app | std::ios::binary);
  if (!out) {
    why = std::strerror(errno);
    return false;
  }
  out << line << '\n';
  // The stream buffers, so a full disk may show only here; unflushed, the line could pass the
  // check below and be counted as written.
  out.flush();
  if (!out) {
    why = std::strerror(errno);
    return false;
  }
  return true;
}

AnalyticsService* AnalyticsService::Main() { return mainAnalytics; }

void AnalyticsService::SetMain(AnalyticsService* service) { mainAnalytics = service; }

}  // namespace engine
