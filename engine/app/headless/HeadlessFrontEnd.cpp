/*
 * Runs frames until the schedule ends or a signal arrives; the handler only sets a flag, which the
 * loop reads between frames, so a frame under way completes.
 */
#include "engine/app/headless/HeadlessFrontEnd.h"

#include <chrono>
#include <csignal>
#include <thread>

#include "engine/app/RunSchedule.h"

namespace engine {
namespace {

volatile std::sig_atomic_t stopRequested = 0;
void RequestStop(int) { stopRequested = 1; }

}  // namespace

void HeadlessFrontEnd::Run(RunSchedule& schedule) {
  stopRequested = 0;
  std::signal(SIGINT, RequestStop);
  std::signal(SIGTERM, RequestStop);
  const bool paced = !schedule.bounded();
  const auto step = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(app_.frameStep()));
  auto next = std::chrono::steady_clock::now();
  while (!stopRequested && schedule.NextFrame()) {
    app_.AdvanceFrame();
    if (paced) {
      // Counts from the last deadline, not from now: after a late frame the sleep is shorter or
      // none, until the pace is regained.
      next += step;
      std::this_thread::sleep_until(next);
    }
  }
  if (stopRequested) schedule.Stop();
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
}

}  // namespace engine
