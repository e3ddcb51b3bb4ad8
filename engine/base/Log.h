#pragma once
// The engine's log. Info and warning messages can be switched off as a whole; errors are
// always written. Every message also lands in a bounded in-memory history so tests can read
// what was logged, and an optional extra sink can be attached (a file, a console overlay).
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogMessage {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);

  // Switches info and warning messages on or off (errors are never switched off).
  static void SetVerbose(bool on);
  static bool Verbose();

  // Writing to standard error; tests turn it off to keep their output readable.
  static void SetEcho(bool on);

  // An extra sink that sees every message that is written. Empty function detaches.
  static void SetSink(std::function<void(const LogMessage&)> sink);

  // The most recent messages (at most HistoryLimit), oldest first.
  static const std::vector<LogMessage>& History();
  static void ClearHistory();
  static bool Contains(LogLevel level, std::string_view fragment);
  static constexpr std::size_t HistoryLimit = 4096;

 private:
  static void Write(LogLevel level, std::string_view text);
};

}  // namespace engine
