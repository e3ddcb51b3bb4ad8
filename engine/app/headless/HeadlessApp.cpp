#include "engine/app/headless/HeadlessApp.h"

namespace engine {

void HeadlessApp::AdvanceFrames(int count) {
  for (int i = 0; i < count; ++i) AdvanceFrame();
}

void HeadlessApp::AdvanceSeconds(double seconds) {
  // The tolerance keeps a sum of 1/60 steps from needing one frame too many.
  const double end = clock().realTime() + seconds - 1e-9;
  while (clock().realTime() < end) AdvanceFrame();
}

}  // namespace engine
