#pragma once
// One run of another program, as the reliability drivers need it: its output goes to files, and
// the driver may kill it at a moment of its choosing or give up on it after a time limit.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace reliability {

class ChildProcess {
 public:
  struct Options {
    std::vector<std::string> command;                 // program, then its arguments
    std::map<std::string, std::string> environment;   // added to (or replacing) the driver's own
    std::filesystem::path stdoutFile;                 // empty: /dev/null
    std::filesystem::path stderrFile;                 // empty: /dev/null
  };
  struct Ending {
    bool started = false;
    bool exited = false;     // ended by itself; `status` is its exit status
    int status = -1;
    bool killed = false;     // ended by the signal `signal` (ours or not)
    int signal = 0;
    bool timedOut = false;   // still running at the time limit, so we killed it
    std::chrono::duration<double> ran{0};
    std::string Describe() const;
  };

  explicit ChildProcess(Options options);
  ~ChildProcess();  // kills and reaps a child still running
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Starts the program; false with `error` set when it cannot be started.
  bool Start(std::string* error);
  // Waits until the program ends or `after` has passed since the start, then sends SIGKILL
  // unless it ended already.
  Ending KillAfter(std::chrono::duration<double> after);
  // Waits until the program ends, killing it (and saying so) once `limit` has passed.
  Ending Wait(std::chrono::duration<double> limit);
  // How it ended, if it has; nothing while it runs.
  std::optional<Ending> Poll();
  pid_t pid() const { return pid_; }

 private:
  // Waits for the end until `after` has passed since the start, then kills; a kill counts as
  // running out of time when `overtime`.
  Ending RunUntil(std::chrono::duration<double> after, bool overtime);
  Ending Ended(int status, bool timedOut);

  Options options_;
  pid_t pid_ = -1;
  std::chrono::steady_clock::time_point started_;
};

// Runs a program to its end (at most `limit`) and returns how it ended.
ChildProcess::Ending RunToEnd(const ChildProcess::Options& options, std::chrono::duration<double> limit,
                              std::string* error);

}  // namespace reliability
