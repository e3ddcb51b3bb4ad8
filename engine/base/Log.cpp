/*
 * Routes log messages through a single Write, which filters by level, echoes to standard error,
 * calls the sink and then stores the message. The settings and the history share one state object
 * for the whole program.
 */
#include "engine/base/Log.h"

#include <cstdio>

namespace engine {
namespace {

struct LogState {
  bool verbose = true;
  bool echo = true;
  std::function<void(const LogMessage&)> sink;
  std::vector<LogMessage> history;
};

// Built on first use, so logging also works from the constructors of other static objects.
LogState& State() {
  static LogState state;
  return state;
}

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::SetVerbose(bool on) { State().verbose = on; }
bool Log::Verbose() { return State().verbose; }
void Log::SetEcho(bool on) { State().echo = on; }
void Log::SetSink(std::function<void(const LogMessage&)> sink) { State().sink = std::move(sink); }

// This is the live vector, not a snapshot: later messages or ClearHistory can invalidate iterators
// into it.
const std::vector<LogMessage>& Log::History() { return State().history; }
void Log::ClearHistory() { State().history.clear(); }

bool Log::Contains(LogLevel level, std::string_view fragment) {
  for (const LogMessage& message : State().history) {
    if (message.level == level && message.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

void Log::Write(LogLevel level, std::string_view text) {
  LogState& state = State();
  // A message dropped here reaches neither the sink nor the history, so Contains will not find it.
  if (level != LogLevel::Error && !state.verbose) return;
  LogMessage message{level, std::string(text)};
  if (state.echo) std::fprintf(stderr, "[%s] %s\n", LevelName(level), message.text.c_str());
  if (state.sink) state.sink(message);
  // Making room first keeps the size within HistoryLimit. The message is moved only after the echo
  // and the sink have used it.
  if (state.history.size() >= HistoryLimit) state.history.erase(state.history.begin());
  state.history.push_back(std::move(message));
}

}  // namespace engine
