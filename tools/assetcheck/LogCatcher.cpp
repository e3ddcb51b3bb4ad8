/*
 * Redirects the engine's log into a buffer for the object's lifetime, with verbose output on and
 * Info messages dropped; callers drain the buffer around an operation to tie messages to it.
 */
#include "tools/assetcheck/LogCatcher.h"

#include <utility>

LogCatcher::LogCatcher() : wasVerbose_(engine::Log::Verbose()) {
  engine::Log::SetEcho(false);
  engine::Log::SetVerbose(true);
  engine::Log::SetSink([this](const engine::LogMessage& message) {
    if (message.level != engine::LogLevel::Info) caught_.push_back(message);
  });
}

LogCatcher::~LogCatcher() {
  engine::Log::SetSink({});
  engine::Log::SetVerbose(wasVerbose_);
  engine::Log::SetEcho(true);
}

std::vector<engine::LogMessage> LogCatcher::Take() { return std::exchange(caught_, {}); }

std::string LogCatcher::TakeLastError() {
  std::string last;
  // Take empties the buffer, so warnings met here are discarded too.
  for (const engine::LogMessage& message : Take()) {
    if (message.level == engine::LogLevel::Error) last = message.text;
  }
  return last;
}
