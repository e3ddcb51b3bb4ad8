#pragma once
// Keeps what the engine logs while the checker works, so a failed load can be reported with
// the reason the asset store gave, and nothing is echoed around the report.
#include <string>
#include <vector>

#include "engine/base/Log.h"

class LogCatcher {
 public:
  LogCatcher();   // takes over the log's sink and echo
  ~LogCatcher();  // gives them back
  LogCatcher(const LogCatcher&) = delete;
  LogCatcher& operator=(const LogCatcher&) = delete;

  // Errors and warnings logged since the last call, oldest first.
  std::vector<engine::LogMessage> Take();
  // The last error logged since the last Take (and takes them all); empty when none.
  std::string TakeLastError();

 private:
  std::vector<engine::LogMessage> caught_;
  bool wasVerbose_;
};
