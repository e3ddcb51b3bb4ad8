/*
 * Picks the renderer and audio device from the config, then runs the application in fixed-length
 * frames, every advancing method coming down to AdvanceFrame.
 */
#include "engine/app/headless/HeadlessApp.h"

#include "engine/app/FrameDriver.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/WavRecorderDevice.h"
#include "engine/render/null/NullRenderer.h"

namespace engine {
namespace {

// Recording wins: with a path set, the WAV file is written even if unheardAudio is also set.
std::unique_ptr<AudioDevice> HeadlessAudioDevice(const AppConfig& config) {
  if (!config.recordAudio.empty()) return std::make_unique<WavRecorderDevice>(config.recordAudio);
  if (config.unheardAudio) return std::make_unique<NullAudioDevice>(NullAudioDevice::Output::TimeOnly);
  return std::make_unique<NullAudioDevice>(NullAudioDevice::Output::Samples);
}

}  // namespace

// The config is copied into the base, not moved, because the other arguments read it too and their
// evaluation order is unspecified.
HeadlessApp::HeadlessApp(AppConfig config)
    : Application(config,
                  std::make_unique<NullRenderer>(config.unseenFrames ? NullRenderer::Keep::Nothing
                                                                     : NullRenderer::Keep::Frames),
                  HeadlessAudioDevice(config)) {}

void HeadlessApp::AdvanceFrames(int count) {
  for (int i = 0; i < count; ++i) AdvanceFrame();
}

void HeadlessApp::AdvanceSeconds(double seconds) {
  // The tolerance keeps a sum of 1/60 steps from needing one frame too many.
  const double end = clock().realTime() + seconds - 1e-9;
  while (clock().realTime() < end) AdvanceFrame();
}

// The step that returns false gets no frame after it.
int HeadlessApp::Drive(FrameDriver& driver) {
  while (driver.Step()) AdvanceFrame();
  return driver.Finish();
}

}  // namespace engine
