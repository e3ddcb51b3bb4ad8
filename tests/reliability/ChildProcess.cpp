/*
 * Runs another program through fork and exec, sends its output to files and reports how it ended.
 * Start records the time and the pid; KillAfter and Wait both go through RunUntil, which polls up
 * to a deadline and then kills, while Poll looks once without blocking. When one of these reaps
 * the child, Ended turns the wait status into an Ending and sets pid_ back to -1, so a positive
 * pid_ means a child not yet reaped. Start has to come first: without a child, the waiting calls
 * return an Ending whose started is false.
 */
#include "tests/reliability/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace reliability {
namespace {

using Clock = std::chrono::steady_clock;

// Points descriptor `target` at `file` (or /dev/null); only async-signal-safe calls, as it
// runs between fork and exec.
void Redirect(int target, const char* file) {
  const int fd = ::open(file, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  // _exit skips the exit handlers and stdio buffers copied from the driver, which exit would run
  // and flush a second time.
  if (fd < 0) ::_exit(127);
  ::dup2(fd, target);
  ::close(fd);
}

}  // namespace

// The order of the tests matters: a run killed at its limit has both timedOut and killed set, and
// the time limit is the cause worth naming.
std::string ChildProcess::Ending::Describe() const {
  if (!started) return "did not start";
  if (timedOut) return "was still running at its time limit and was killed";
  if (killed) return "was ended by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
  if (exited) return "exited with status " + std::to_string(status);
  return "ended in an unknown way";
}

ChildProcess::ChildProcess(Options options) : options_(std::move(options)) {}

ChildProcess::~ChildProcess() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
}

bool ChildProcess::Start(std::string* error) {
  if (options_.command.empty()) {
    *error = "no program to run";
    return false;
  }
  // Everything the child needs is built before fork, so the child only calls exec and friends.
  std::vector<std::string> arguments = options_.command;
  // These pointers lead into the strings of `arguments`, which must stay unchanged until execve
  // has read them.
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  // Keyed by name, so an option replaces the inherited value instead of adding a second entry:
  // LANG=a from the driver and LANG=b from the options give one LANG=b.
  std::map<std::string, std::string> merged;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    const auto equals = text.find('=');
    if (equals != std::string::npos) merged[text.substr(0, equals)] = text.substr(equals + 1);
  }
  for (const auto& [name, value] : options_.environment) merged[name] = value;
  std::vector<std::string> environment;
  for (const auto& [name, value] : merged) environment.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);

  const std::string out = options_.stdoutFile.empty() ? "/dev/null" : options_.stdoutFile.string();
  const std::string err = options_.stderrFile.empty() ? "/dev/null" : options_.stderrFile.string();

  started_ = Clock::now();
  pid_ = ::fork();
  if (pid_ < 0) {
    *error = std::string("fork failed: ") + std::strerror(errno);
    return false;
  }
  // A failed redirect or exec shows up only in the child, so Start still returns true and the run
  // later reads as exited with status 127.
  if (pid_ == 0) {
    Redirect(STDOUT_FILENO, out.c_str());
    Redirect(STDERR_FILENO, err.c_str());
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  return true;
}

ChildProcess::Ending ChildProcess::Ended(int status, bool timedOut) {
  Ending ending;
  ending.started = true;
  ending.ran = Clock::now() - started_;
  ending.timedOut = timedOut;
  pid_ = -1;
  if (WIFEXITED(status)) {
    ending.exited = true;
    ending.status = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    ending.killed = true;
    ending.signal = WTERMSIG(status);
  }
  return ending;
}

ChildProcess::Ending ChildProcess::RunUntil(std::chrono::duration<double> after, bool overtime) {
  if (pid_ <= 0) return {};
  // Counted from Start, not from this call: with `after` at 2 s and a call 0.5 s after the start,
  // 1.5 s are left.
  const auto deadline = started_ + std::chrono::duration_cast<Clock::duration>(after);
  int status = 0;
  // Short sleeps, so a program that ends early is noticed soon and the kill lands close to
  // its moment.
  while (Clock::now() < deadline) {
    if (::waitpid(pid_, &status, WNOHANG) == pid_) return Ended(status, false);
    const auto left = deadline - Clock::now();
    std::this_thread::sleep_for(std::min<Clock::duration>(left, std::chrono::microseconds(500)));
  }
  ::kill(pid_, SIGKILL);
  // A child that ended just before the kill stays a zombie with its own status, so this wait still
  // reports its real exit.
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  return Ended(status, overtime);
}

std::optional<ChildProcess::Ending> ChildProcess::Poll() {
  if (pid_ <= 0) return Ending{};
  int status = 0;
  if (::waitpid(pid_, &status, WNOHANG) != pid_) return std::nullopt;
  return Ended(status, false);
}

ChildProcess::Ending ChildProcess::KillAfter(std::chrono::duration<double> after) { return RunUntil(after, false); }

ChildProcess::Ending ChildProcess::Wait(std::chrono::duration<double> limit) { return RunUntil(limit, true); }

ChildProcess::Ending RunToEnd(const ChildProcess::Options& options, std::chrono::duration<double> limit,
                              std::string* error) {
  ChildProcess child(options);
  if (!child.Start(error)) return {};
  return child.Wait(limit);
}

}  // namespace reliability
